#include "models/store/DataStore.h"

#include "models/store/RecordLookup.h"

#include <atomic>
#include <limits>

namespace qivra {

namespace store {

void requireIdentifiers(std::uint32_t counter, std::size_t count, std::string_view kind) {
    // The last value stays unused: the counter could not move past it.
    if (count > std::numeric_limits<std::uint32_t>::max() - static_cast<std::size_t>(counter))
        throw IdentifierExhausted("No more " + std::string(kind) +
                                  " identifiers can be handed out: the counter is at " +
                                  std::to_string(counter) + ".");
}

}  // namespace store

namespace {

EntityID handOut(std::uint32_t& counter, std::string_view kind) {
    store::requireIdentifiers(counter, 1, kind);
    return EntityID(counter++);
}

template <class Record>
std::optional<Record> copyWithID(const std::vector<Record>& records, EntityID id) {
    const Record* found = store::firstWithID(records, id);
    return found ? std::optional<Record>(*found) : std::nullopt;
}

}  // namespace

std::optional<Action> DataStore::action(EntityID byID) const {
    return copyWithID(actions, byID);
}
std::optional<Shortcut> DataStore::shortcut(EntityID byID) const {
    return copyWithID(shortcuts, byID);
}
std::optional<Launcher> DataStore::launcher(EntityID byID) const {
    return copyWithID(launchers, byID);
}
std::optional<Context> DataStore::context(EntityID byID) const {
    return copyWithID(contexts, byID);
}
std::optional<QVMenu> DataStore::menu(EntityID byID) const {
    return copyWithID(menus, byID);
}
std::optional<Palette> DataStore::palette(EntityID byID) const {
    return copyWithID(palettes, byID);
}

EntityID DataStore::nextAction() {
    return handOut(nextActionID, "command");
}
EntityID DataStore::nextShortcut() {
    return handOut(nextShortcutID, "shortcut");
}
EntityID DataStore::nextLauncher() {
    return handOut(nextLauncherID, "launcher");
}
EntityID DataStore::nextContext() {
    return handOut(nextContextID, "context");
}
EntityID DataStore::nextMenu() {
    return handOut(nextMenuID, "menu");
}
EntityID DataStore::nextPalette() {
    return handOut(nextPaletteID, "palette");
}

bool DataStore::isEffectivelyEmpty() const {
    return actions.empty() && shortcuts.empty() && launchers.empty() && contexts.empty() &&
           menus.empty() && palettes.empty();
}

bool DataStore::hasShortcutsOrActions() const {
    return !shortcuts.empty() || !actions.empty();
}

std::string DataStore::encodeDocument() const {
    const Json document = coding::encode(*this);
    // Most of a dump's time goes into growing its text: start at about the
    // size the last document had.
    static std::atomic<std::size_t> lastSize{0};
    std::string text;
    text.reserve(lastSize.load(std::memory_order_relaxed) * 9 / 8);
    try {
        nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(text),
                                                      ' ', Json::error_handler_t::strict);
        serializer.dump(document, true, false, 2);
        lastSize.store(text.size(), std::memory_order_relaxed);
        return text;
    } catch (const nlohmann::json::exception& error) {
        throw EncodingError(std::string("The data store cannot be written: ") + error.what());
    }
}

DataStore DataStore::decodeDocument(std::string_view text) {
    return coding::decodeValue<DataStore>(coding::parseJson(text));
}

void to_json(Json& out, const DataStore& store) {
    out = Json::object();
    coding::put(out, "actions", store.actions);
    coding::put(out, "shortcuts", store.shortcuts);
    coding::put(out, "launchers", store.launchers);
    coding::put(out, "contexts", store.contexts);
    coding::put(out, "menus", store.menus);
    coding::put(out, "palettes", store.palettes);
    coding::put(out, "preferences", store.preferences);
    coding::put(out, "nextActionID", store.nextActionID);
    coding::put(out, "nextShortcutID", store.nextShortcutID);
    coding::put(out, "nextLauncherID", store.nextLauncherID);
    coding::put(out, "nextContextID", store.nextContextID);
    coding::put(out, "nextMenuID", store.nextMenuID);
    coding::put(out, "nextPaletteID", store.nextPaletteID);
}

void from_json(const Json& in, DataStore& store) {
    store.actions = coding::required<std::vector<Action>>(in, "actions");
    store.shortcuts = coding::required<std::vector<Shortcut>>(in, "shortcuts");
    store.launchers = coding::required<std::vector<Launcher>>(in, "launchers");
    store.contexts = coding::required<std::vector<Context>>(in, "contexts");
    store.menus = coding::required<std::vector<QVMenu>>(in, "menus");
    store.palettes = coding::required<std::vector<Palette>>(in, "palettes");
    store.preferences = coding::required<Preferences>(in, "preferences");
    store.nextActionID = coding::required<std::uint32_t>(in, "nextActionID");
    store.nextShortcutID = coding::required<std::uint32_t>(in, "nextShortcutID");
    store.nextLauncherID = coding::required<std::uint32_t>(in, "nextLauncherID");
    store.nextContextID = coding::required<std::uint32_t>(in, "nextContextID");
    store.nextMenuID = coding::required<std::uint32_t>(in, "nextMenuID");
    store.nextPaletteID = coding::required<std::uint32_t>(in, "nextPaletteID");
}

}  // namespace qivra
