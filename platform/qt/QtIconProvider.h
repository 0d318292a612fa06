#pragma once

#include <QIcon>

#include "platform/palettes/IconProvider.h"

namespace qivra::platform {

// Symbols from the freedesktop icon theme (SymbolIcons, symbolic where
// Adwaita has them); a desktop entry's icon from its Icon key (a theme name
// or a file), any other file's from its MIME type. Main thread.
class QtIconProvider final : public IconProvider {
public:
    std::optional<PanelImage> symbolImage(const std::string& name, double pointSize) const override;
    std::optional<PanelImage> fileIcon(const std::string& path) const override;
    std::optional<PanelImage> imageFromData(const std::vector<std::uint8_t>& bytes) const override;

    // What `image` describes, drawn; a null icon when there is nothing to draw.
    static QIcon iconOf(const PanelImage& image);
};

}  // namespace qivra::platform
