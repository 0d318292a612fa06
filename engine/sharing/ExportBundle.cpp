#include "engine/sharing/ExportBundle.h"

namespace qivra {

ExportBundle ExportBundle::of(const DataStore& store, Date exportDate) {
    const auto records = [](const auto& table) {
        return std::vector<typename std::decay_t<decltype(table)>::value_type>(table.begin(),
                                                                               table.end());
    };
    return {currentVersion,           exportDate,
            records(store.actions),   records(store.shortcuts),
            records(store.launchers), records(store.contexts),
            records(store.menus),     records(store.palettes)};
}

std::optional<ExportBundle> ExportBundle::read(std::string_view bytes) {
    if (bytes.size() > maxBytes) return std::nullopt;
    try {
        return coding::decodeValue<ExportBundle>(coding::parseJson(bytes));
    } catch (const DecodingError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

void to_json(Json& out, const ExportBundle& bundle) {
    out = Json::object();
    coding::put(out, "version", bundle.version);
    coding::putDate(out, "exportDate", bundle.exportDate);
    coding::put(out, "actions", bundle.actions);
    coding::put(out, "shortcuts", bundle.shortcuts);
    coding::put(out, "launchers", bundle.launchers);
    coding::put(out, "contexts", bundle.contexts);
    coding::put(out, "menus", bundle.menus);
    coding::put(out, "palettes", bundle.palettes);
}

void from_json(const Json& in, ExportBundle& bundle) {
    coding::expectObject(in);
    bundle.version = coding::required<std::int64_t>(in, "version");
    bundle.exportDate = coding::requiredDate(in, "exportDate");
    bundle.actions = coding::required<std::vector<Action>>(in, "actions");
    bundle.shortcuts = coding::required<std::vector<Shortcut>>(in, "shortcuts");
    bundle.launchers = coding::required<std::vector<Launcher>>(in, "launchers");
    bundle.contexts = coding::required<std::vector<Context>>(in, "contexts");
    bundle.menus = coding::required<std::vector<QVMenu>>(in, "menus");
    bundle.palettes = coding::required<std::vector<Palette>>(in, "palettes");
}

}  // namespace qivra
