#include "models/windows/WindowTilingLayouts.h"

namespace qivra::WindowTilingLayouts {

Rect axVisibleFrame(const std::optional<ScreenGeometry>& screen,
                    const std::optional<ScreenGeometry>& mainScreen,
                    std::span<const ScreenGeometry> screens) {
    const auto& chosen = screen ? screen : mainScreen;
    if (!chosen || screens.empty()) return {};
    const Rect& visible = chosen->visibleFrame;
    const Rect& primary = screens.front().frame;
    // Flip y about the primary screen's top edge.
    return {visible.minX(), primary.maxY() - visible.maxY(), visible.width, visible.height};
}

Rect frame(WindowTilePosition position, const Rect& in, const Size& currentSize, double spacing) {
    const Rect inset{in.x + spacing, in.y + spacing, in.width - 2 * spacing,
                     in.height - 2 * spacing};
    const double w = inset.width * 0.5;
    const double h = inset.height * 0.5;
    const double g = spacing * 0.5;
    // Half of the gap between neighbours goes to each side of the middle line.
    const double leftX = inset.minX();
    const double rightX = inset.midX() + g;
    const double topY = inset.minY();
    const double bottomY = inset.midY() + g;
    switch (position) {
        case WindowTilePosition::left:
            return {leftX, topY, w - g, inset.height};
        case WindowTilePosition::right:
            return {rightX, topY, w - g, inset.height};
        case WindowTilePosition::top:
            return {leftX, topY, inset.width, h - g};
        case WindowTilePosition::bottom:
            return {leftX, bottomY, inset.width, h - g};
        case WindowTilePosition::topLeft:
            return {leftX, topY, w - g, h - g};
        case WindowTilePosition::topRight:
            return {rightX, topY, w - g, h - g};
        case WindowTilePosition::bottomLeft:
            return {leftX, bottomY, w - g, h - g};
        case WindowTilePosition::bottomRight:
            return {rightX, bottomY, w - g, h - g};
        case WindowTilePosition::center: {
            const bool hasSize = currentSize.width > 1 && currentSize.height > 1;
            const Size size = hasSize ? currentSize : Size{w, h};
            return {inset.midX() - size.width / 2, inset.midY() - size.height / 2, size.width,
                    size.height};
        }
        case WindowTilePosition::fill:
            return inset;
    }
    return inset;
}

}  // namespace qivra::WindowTilingLayouts
