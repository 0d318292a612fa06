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
    bool empty = true;
    visitFields(*this, [&](std::string_view, const auto& field) {
        if constexpr (requires { field.unread(); })
            empty = empty && field.empty() && field.unread().empty();
    });
    return empty;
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
    visitFields(store,
                [&](std::string_view key, const auto& field) { coding::put(out, key, field); });
}

void decodeFields(coding::FieldReader& in, DataStore& store) {
    visitFields(store, [&](std::string_view key, auto& field) { in.required(key, field); });
}

void from_json(const Json& in, DataStore& store) {
    coding::readFields(in, store);
}

}  // namespace qivra
