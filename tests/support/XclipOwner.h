#pragma once

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/CommandOutput.h"

namespace qivra::testing {

// A `side` × `side` picture of noise as PNG: noise does not compress, so it
// takes about 3·side² bytes, a large transfer for a clipboard.
inline std::string noisePng(int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (noise() & 0xffffffu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Another program owning the CLIPBOARD selection: xclip serving `bytes` as
// `type` from a file in `folder`, in the foreground so that it ends with
// this object (or once another program takes the clipboard).
class XclipOwner {
public:
    XclipOwner(const std::filesystem::path& folder, const std::string& type,
               const std::string& bytes)
        : type_(type),
          process_({"xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i",
                    written(folder / "xclip-input", bytes)},
                   {}, (folder / "xclip.log").string()) {}

    // Whether the clipboard's owner offers the type now, as another
    // program's xclip sees it.
    bool serving() const {
        const std::string targets =
            commandOutput("xclip -selection clipboard -o -t TARGETS 2>/dev/null");
        return targets.find(type_) != std::string::npos;
    }

private:
    static std::string written(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

    const std::string type_;
    ChildProcess process_;
};

// What the clipboard's owner serves as `type`, read by xclip.
inline std::string clipboardBytesAs(const std::string& type) {
    return commandOutput("xclip -selection clipboard -o -t " + type + " 2>/dev/null");
}

}  // namespace qivra::testing
