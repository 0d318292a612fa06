#pragma once

#include <algorithm>
#include <array>
#include <set>

#include "platform/palettes/IconProvider.h"

namespace qivra::platform {

// Every symbol name is known unless listed in `unknownSymbols`; every path
// has an icon; bytes are an image when they begin with PNG's signature.
class SimIconProvider final : public IconProvider {
public:
    std::optional<PanelImage> symbolImage(const std::string& name,
                                          double pointSize) const override {
        if (unknownSymbols.contains(name)) return std::nullopt;
        return PanelImage{PanelImage::Kind::symbol, name, {}, pointSize};
    }
    std::optional<PanelImage> fileIcon(const std::string& path) const override {
        return PanelImage{PanelImage::Kind::file, path, {}, 0};
    }
    std::optional<PanelImage> imageFromData(const std::vector<std::uint8_t>& bytes) const override {
        static constexpr std::array<std::uint8_t, 8> png{0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1a, '\n'};
        if (bytes.size() < png.size() || !std::equal(png.begin(), png.end(), bytes.begin()))
            return std::nullopt;
        return PanelImage{PanelImage::Kind::data, {}, bytes, 0};
    }

    std::set<std::string> unknownSymbols;
};

}  // namespace qivra::platform
