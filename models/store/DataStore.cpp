#include "models/store/DataStore.h"

#include "models/store/IdentifierHandOut.h"
#include "models/store/RecordLookup.h"

#include <atomic>

namespace qivra {

namespace {

template <class Record>
std::optional<Record> copyWithID(const RecordTable<Record>& records, EntityID id) {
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
    return IdentifierHandOut(nextActionID, actions, "command").next();
}
EntityID DataStore::nextShortcut() {
    return IdentifierHandOut(nextShortcutID, shortcuts, "shortcut").next();
}
EntityID DataStore::nextLauncher() {
    return IdentifierHandOut(nextLauncherID, launchers, "launcher").next();
}
EntityID DataStore::nextContext() {
    return IdentifierHandOut(nextContextID, contexts, "context").next();
}
EntityID DataStore::nextMenu() {
    return IdentifierHandOut(nextMenuID, menus, "menu").next();
}
EntityID DataStore::nextPalette() {
    return IdentifierHandOut(nextPaletteID, palettes, "palette").next();
}

bool DataStore::isEffectivelyEmpty() const {
    return actions.empty() && shortcuts.empty() && launchers.empty() && contexts.empty() &&
           menus.empty() && palettes.empty();
}

bool DataStore::hasShortcutsOrActions() const {
    return !shortcuts.empty() || !actions.empty();
}

bool sharesRecords(const DataStore& a, const DataStore& b) {
    return sharesBlocks(a.actions, b.actions) && sharesBlocks(a.shortcuts, b.shortcuts) &&
           sharesBlocks(a.launchers, b.launchers) && sharesBlocks(a.contexts, b.contexts) &&
           sharesBlocks(a.menus, b.menus) && sharesBlocks(a.palettes, b.palettes);
}

std::string DataStore::encodeDocument() const {
    // Start the text at about the size the last document had.
    static std::atomic<std::size_t> lastSize{0};
    std::string text =
        coding::documentText(*this, "The data store", lastSize.load(std::memory_order_relaxed));
    lastSize.store(text.size(), std::memory_order_relaxed);
    return text;
}

DataStore DataStore::decodeDocument(std::string_view text) {
    return coding::decodeDocumentText<DataStore>(text);
}

void encodeFields(coding::Fields& out, const DataStore& store) {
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

void decodeFields(coding::FieldReader& in, DataStore& store) {
    in.required("actions", store.actions);
    in.required("shortcuts", store.shortcuts);
    in.required("launchers", store.launchers);
    in.required("contexts", store.contexts);
    in.required("menus", store.menus);
    in.required("palettes", store.palettes);
    in.required("preferences", store.preferences);
    in.required("nextActionID", store.nextActionID);
    in.required("nextShortcutID", store.nextShortcutID);
    in.required("nextLauncherID", store.nextLauncherID);
    in.required("nextContextID", store.nextContextID);
    in.required("nextMenuID", store.nextMenuID);
    in.required("nextPaletteID", store.nextPaletteID);
}

void from_json(const Json& in, DataStore& store) {
    coding::readFields(in, store);
}

}  // namespace qivra
