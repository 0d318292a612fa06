#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/EntityID.h"
#include "models/json/Fields.h"
#include "models/shortcuts/References.h"

namespace qivra {

// The screen corner a palette's location is measured from (clockwise).
enum class OriginType { topLeft = 0, topRight = 1, bottomRight = 2, bottomLeft = 3 };
// How each button shows its image and title.
enum class PaletteItemLayoutType {
    noImage = 0,
    imageOnly = 1,
    imageRight = 2,
    imageBottom = 3,
    imageLeft = 4,
    imageTop = 5,
    imageOver = 6,
};
// Stored from 1; the engine goes by the params' case, never by this.
enum class PaletteItemType { shortcut = 1, action = 2 };

template <>
struct coding::RawCoding<OriginType> {
    static constexpr std::string_view typeName = "OriginType";
    static constexpr std::array<RawCase<OriginType, int>, 4> cases{{
        {OriginType::topLeft, 0},
        {OriginType::topRight, 1},
        {OriginType::bottomRight, 2},
        {OriginType::bottomLeft, 3},
    }};
};

template <>
struct coding::RawCoding<PaletteItemLayoutType> {
    static constexpr std::string_view typeName = "PaletteItemLayoutType";
    static constexpr std::array<RawCase<PaletteItemLayoutType, int>, 7> cases{{
        {PaletteItemLayoutType::noImage, 0},
        {PaletteItemLayoutType::imageOnly, 1},
        {PaletteItemLayoutType::imageRight, 2},
        {PaletteItemLayoutType::imageBottom, 3},
        {PaletteItemLayoutType::imageLeft, 4},
        {PaletteItemLayoutType::imageTop, 5},
        {PaletteItemLayoutType::imageOver, 6},
    }};
};

template <>
struct coding::RawCoding<PaletteItemType> {
    static constexpr std::string_view typeName = "PaletteItemType";
    static constexpr std::array<RawCase<PaletteItemType, int>, 2> cases{{
        {PaletteItemType::shortcut, 1},
        {PaletteItemType::action, 2},
    }};
};

// A button's target: a shortcut or a single command.
struct PaletteItemParams {
    enum class Case { shortcutRef, actionRef };
    static constexpr std::array<std::string_view, 2> caseNames{"shortcutRef", "actionRef"};

    Case kind = Case::shortcutRef;
    EntityID id{};

    friend bool operator==(const PaletteItemParams&, const PaletteItemParams&) = default;
};

struct PaletteItem {
    PaletteItemType itemType = PaletteItemType::shortcut;
    bool isActive = true;  // an inactive item keeps its place but gets no button
    PaletteItemParams params{};

    friend bool operator==(const PaletteItem&, const PaletteItem&) = default;
};

// A floating panel of buttons. Every key but `location` and `editorRect` is
// required; numbers are stored as read and clamped only where used.
struct Palette {
    EntityID id{};
    std::string name{};
    bool showOnActivate = true;
    OriginType locationOrigin = OriginType::topLeft;
    std::optional<std::string> location{};  // "x,y" from the corner
    bool titleOutside = true;
    std::int64_t outsideTransparency = 100;  // percent
    std::int64_t itemsInWidth = 4;
    PaletteItemLayoutType itemsType = PaletteItemLayoutType::imageOnly;
    std::int64_t itemsImageSize = 32;
    std::int64_t itemsFontSize = 12;
    std::vector<PaletteItem> items{};
    std::vector<ContextReference> contexts{};
    std::vector<LauncherReference> launchers{};
    std::optional<std::string> editorRect{};

    friend bool operator==(const Palette&, const Palette&) = default;
};

void encodeFields(coding::Fields& out, const PaletteItemParams& params);
void from_json(const Json& in, PaletteItemParams& params);
void encodeFields(coding::Fields& out, const PaletteItem& item);
void from_json(const Json& in, PaletteItem& item);
void encodeFields(coding::Fields& out, const Palette& palette);
void from_json(const Json& in, Palette& palette);

}  // namespace qivra
