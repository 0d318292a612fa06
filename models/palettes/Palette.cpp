#include "models/palettes/Palette.h"

namespace qivra {

void encodeFields(coding::Fields& out, const PaletteItemParams& params) {
    out.putCase(PaletteItemParams::caseNames[static_cast<std::size_t>(params.kind)], params.id);
}

void from_json(const Json& in, PaletteItemParams& params) {
    const auto name = coding::payloadCase(in, PaletteItemParams::caseNames);
    params.kind = name == PaletteItemParams::caseNames[0] ? PaletteItemParams::Case::shortcutRef
                                                          : PaletteItemParams::Case::actionRef;
    params.id = coding::payload<EntityID>(in, name);
}

void encodeFields(coding::Fields& out, const PaletteItem& item) {
    coding::put(out, "itemType", item.itemType);
    coding::put(out, "isActive", item.isActive);
    coding::put(out, "params", item.params);
}

void from_json(const Json& in, PaletteItem& item) {
    item.itemType = coding::required<PaletteItemType>(in, "itemType");
    item.isActive = coding::required<bool>(in, "isActive");
    item.params = coding::required<PaletteItemParams>(in, "params");
}

void encodeFields(coding::Fields& out, const Palette& palette) {
    coding::put(out, "id", palette.id);
    coding::put(out, "name", palette.name);
    coding::put(out, "showOnActivate", palette.showOnActivate);
    coding::put(out, "locationOrigin", palette.locationOrigin);
    coding::putIfPresent(out, "location", palette.location);
    coding::put(out, "titleOutside", palette.titleOutside);
    coding::put(out, "outsideTransparency", palette.outsideTransparency);
    coding::put(out, "itemsInWidth", palette.itemsInWidth);
    coding::put(out, "itemsType", palette.itemsType);
    coding::put(out, "itemsImageSize", palette.itemsImageSize);
    coding::put(out, "itemsFontSize", palette.itemsFontSize);
    coding::put(out, "items", palette.items);
    coding::put(out, "contexts", palette.contexts);
    coding::put(out, "launchers", palette.launchers);
    coding::putIfPresent(out, "editorRect", palette.editorRect);
}

void from_json(const Json& in, Palette& palette) {
    palette.id = coding::required<EntityID>(in, "id");
    palette.name = coding::required<std::string>(in, "name");
    palette.showOnActivate = coding::required<bool>(in, "showOnActivate");
    palette.locationOrigin = coding::required<OriginType>(in, "locationOrigin");
    palette.location = coding::ifPresent<std::string>(in, "location");
    palette.titleOutside = coding::required<bool>(in, "titleOutside");
    palette.outsideTransparency = coding::required<std::int64_t>(in, "outsideTransparency");
    palette.itemsInWidth = coding::required<std::int64_t>(in, "itemsInWidth");
    palette.itemsType = coding::required<PaletteItemLayoutType>(in, "itemsType");
    palette.itemsImageSize = coding::required<std::int64_t>(in, "itemsImageSize");
    palette.itemsFontSize = coding::required<std::int64_t>(in, "itemsFontSize");
    palette.items = coding::required<std::vector<PaletteItem>>(in, "items");
    palette.contexts = coding::required<std::vector<ContextReference>>(in, "contexts");
    palette.launchers = coding::required<std::vector<LauncherReference>>(in, "launchers");
    palette.editorRect = coding::ifPresent<std::string>(in, "editorRect");
}

}  // namespace qivra
