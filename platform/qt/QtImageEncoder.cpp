#include "platform/qt/QtImageEncoder.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace qivra::platform {

std::optional<std::string> QtImageEncoder::encode(const RgbaImage& image, ImageFormat format,
                                                  double quality) const {
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return std::nullopt;
    // PNG keeps the alpha channel; JPEG has none, so it gets the colours alone.
    const QImage source(image.pixels.data(), image.width, image.height, image.width * 4,
                        QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    if (format == ImageFormat::png) {
        written = source.save(&buffer, "PNG");
    } else {
        const double clamped = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.8;
        written = source.convertToFormat(QImage::Format_RGB888)
                      .save(&buffer, "JPEG", static_cast<int>(std::lround(clamped * 100)));
    }
    if (!written || bytes.isEmpty()) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace qivra::platform
