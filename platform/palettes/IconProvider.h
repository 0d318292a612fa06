#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qivra::platform {

// An image for a button, as a description the panel host draws: a named
// symbol ("bolt.fill"), the icon of a file or application, or image bytes.
struct PanelImage {
    enum class Kind { symbol, file, data };
    Kind kind = Kind::symbol;
    // The symbol's name, or the file's path.
    std::string name;
    std::vector<std::uint8_t> data;
    // Drawn `size` by `size` points.
    double size = 0;

    bool operator==(const PanelImage&) const = default;
};

// Which images the platform can draw. Main thread.
class IconProvider {
public:
    virtual ~IconProvider() = default;
    // The system symbol `name` at `pointSize`; nullopt when there is no such
    // symbol.
    virtual std::optional<PanelImage> symbolImage(const std::string& name,
                                                  double pointSize) const = 0;
    // The icon of the file at `path` (an application's own icon for a desktop
    // entry, else its kind's); nullopt when there is none.
    virtual std::optional<PanelImage> fileIcon(const std::string& path) const = 0;
    // An image made from encoded bytes (PNG, JPEG…); nullopt when they are
    // not an image.
    virtual std::optional<PanelImage> imageFromData(
        const std::vector<std::uint8_t>& bytes) const = 0;
};

}  // namespace qivra::platform
