#include "models/palettes/PalettePresentation.h"

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "models/text/UnicodeText.h"

namespace qivra {

namespace {

// strtod under the POSIX locale, counting only when the whole piece is read.
std::optional<double> readNumber(const std::string& piece) {
    if (piece.empty()) return std::nullopt;
    static const locale_t posix = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    char* end = nullptr;
    const double value = strtod_l(piece.c_str(), &end, posix);
    if (end != piece.c_str() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

bool PalettePresentation::isEligible(const Palette& palette, const EntityIDSet& activeContextIDs) {
    return contextsAllow(palette.contexts, activeContextIDs);
}

bool PalettePresentation::referencesLauncher(const Palette& palette, EntityID launcherID) {
    return qivra::referencesLauncher(palette.launchers, launcherID);
}

double PalettePresentation::outsideAlpha(std::int64_t transparency) {
    const auto clamped = std::clamp<std::int64_t>(transparency, 0, 100);
    return static_cast<double>(100 - clamped) / 100.0;
}

PaletteButtonMetrics PalettePresentation::buttonMetrics(PaletteItemLayoutType layout,
                                                        std::int64_t imageSize, double titleWidth,
                                                        double titleHeight) {
    const double s = imageSize >= 1 ? static_cast<double>(imageSize) : 1.0;
    // A NaN fails both comparisons and becomes 0 too.
    const double w = titleWidth >= 0 ? titleWidth : 0;
    const double h = titleHeight >= 0 ? titleHeight : 0;
    using Place = PaletteImagePlacement;
    switch (layout) {
        case PaletteItemLayoutType::noImage:
            return {std::max(w, 24.0) + 2, std::max(h, 16.0) + 2, true, false, Place::none};
        case PaletteItemLayoutType::imageOnly:
            return {s + 2, s + 2, false, true, Place::only};
        case PaletteItemLayoutType::imageRight:
            return {w + s + 2, std::max(s, h) + 2, true, true, Place::right};
        case PaletteItemLayoutType::imageLeft:
            return {w + s + 2, std::max(s, h) + 2, true, true, Place::left};
        case PaletteItemLayoutType::imageBottom:
            return {std::max(s, w) + 2, h + s + 2, true, true, Place::below};
        case PaletteItemLayoutType::imageTop:
            return {std::max(s, w) + 2, h + s + 2, true, true, Place::above};
        case PaletteItemLayoutType::imageOver:
            return {std::max(s, w) + 2, std::max(s, h) + 2, true, true, Place::overlaps};
    }
    return {};
}

PaletteGrid PalettePresentation::grid(std::int64_t itemCount, std::int64_t itemsInWidth) {
    if (itemCount <= 0) return {1, 0};
    const std::int64_t columns = std::min(itemCount, std::max<std::int64_t>(itemsInWidth, 1));
    const auto rows = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(itemCount) / static_cast<double>(columns)));
    return {columns, rows};
}

PalettePoint PalettePresentation::parsedOffset(const std::optional<std::string>& location) {
    std::string text = platform::trimmedWhitespace(location.value_or(""));
    const auto brace = [](char c) { return c == '{' || c == '}'; };
    while (!text.empty() && brace(text.front()))
        text.erase(0, 1);
    while (!text.empty() && brace(text.back()))
        text.pop_back();

    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto end = comma == std::string::npos ? text.size() : comma;
        if (end > start) pieces.push_back(platform::trimmedBlanks(text.substr(start, end - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const auto coordinate = [&](std::size_t index) {
        if (index >= pieces.size()) return defaultOffset;
        return readNumber(pieces[index]).value_or(defaultOffset);
    };
    return {coordinate(0), coordinate(1)};
}

PalettePoint PalettePresentation::frameOrigin(const Palette& palette, double panelWidth,
                                              double panelHeight, double screenMinX,
                                              double screenMinY, double screenMaxX,
                                              double screenMaxY) {
    const PalettePoint offset = parsedOffset(palette.location);
    const double left = screenMinX + offset.x;
    const double right = screenMaxX - panelWidth - offset.x;
    const double bottom = screenMinY + offset.y;
    const double top = screenMaxY - panelHeight - offset.y;
    switch (palette.locationOrigin) {
        case OriginType::topLeft:
            return {left, top};
        case OriginType::topRight:
            return {right, top};
        case OriginType::bottomRight:
            return {right, bottom};
        case OriginType::bottomLeft:
            return {left, bottom};
    }
    return {left, top};
}

}  // namespace qivra
