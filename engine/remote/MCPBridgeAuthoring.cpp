// The tools that build automation in the engine's own document: shortcuts,
// commands, their links, hotkey launchers and creator notes. They check
// their arguments and the objects they name, and take an identifier only
// after every check has passed. Saving is the caller's (mutatingTools).
#include "engine/QVEngine.h"
#include "engine/remote/MCPBridge.h"
#include "engine/remote/MCPBridgeArguments.h"
#include "engine/remote/MCPBridgeInspection.h"
#include "models/keys/KeyCodeMap.h"
#include "models/store/RecordLookup.h"

namespace qivra::remote {

using bridge::refusal;
using nlohmann::json;

namespace {

constexpr const char* exhausted = "Identifier space exhausted";

void applyCreatorNoteFields(const json& fields, ShortcutCreatorNote& note) {
    for (const auto& field : ShortcutCreatorNote::fields())
        if (const auto text = bridge::textArgument(fields, field.key))
            note.setText(field.text, *text);
}

// The stored modifier flags of the Boolean arguments that name a modifier
// as agents name them: "command"/"ctrl"/"control" is Ctrl, "option"/"alt"
// is Alt, "super" is Super, "shift" is Shift.
std::uint64_t modifierFlags(const json& arguments) {
    std::uint64_t modifiers = 0;
    for (const auto& [name, value] : arguments.items())
        if (value.is_boolean() && value.get<bool>())
            if (const auto flag = KeyCodeMap::modifierFlagNamed(name)) modifiers |= *flag;
    return modifiers;
}

// The identifier of the shortcut the integer argument names, when the
// document has one with it.
std::optional<EntityID> existingShortcut(const DataStore& store, std::int64_t argument) {
    const auto id = bridge::identifier(argument);
    if (!id || store::firstWithID(store.shortcuts, *id) == nullptr) return std::nullopt;
    return id;
}

// One edit of the document: a new identifier from `next`, handed to `add`.
// Nothing when the counter is exhausted; the document then stays as it was.
template <class Add>
std::optional<EntityID> addWithNewIdentifier(QVEngine& engine, EntityID (DataStore::*next)(),
                                             Add&& add) {
    std::optional<EntityID> id;
    engine.dataStore.edit([&](DataStore& store) {
        try {
            id = (store.*next)();
        } catch (const IdentifierExhausted&) {
            return;
        }
        add(store, *id);
    });
    return id;
}

}  // namespace

json MCPBridge::createShortcut(const json& arguments) {
    const auto engine = liveEngine();
    const auto name = bridge::textArgument(arguments, "name");
    if (!engine || !name) return refusal("Missing name");
    ShortcutCreatorNote note;
    if (const auto* fields = bridge::dictionaryArgument(arguments, "creatorNote"))
        applyCreatorNoteFields(*fields, note);
    const auto id =
        addWithNewIdentifier(*engine, &DataStore::nextShortcut, [&](DataStore& store, EntityID id) {
            Shortcut shortcut;
            shortcut.id = id;
            shortcut.name = *name;
            shortcut.creatorNote = note;
            store.shortcuts.push_back(std::move(shortcut));
        });
    if (!id) return refusal(exhausted);
    return {{"status", "created"}, {"id", id->rawValue}, {"name", *name}};
}

json MCPBridge::updateShortcutNote(const json& arguments) {
    const auto engine = liveEngine();
    if (!engine) return refusal(bridge::engineMissing);
    const auto* fields = bridge::dictionaryArgument(arguments, "creatorNote");
    if (fields == nullptr) return refusal("Missing creatorNote");
    const auto [shortcut, error] = resolveShortcut(arguments, engine->dataStore.value());
    if (!shortcut) return refusal(*error);
    // The first shortcut with the resolved one's id, as every lookup by id finds.
    ShortcutCreatorNote note;
    engine->dataStore.edit([&, id = shortcut->id](DataStore& store) {
        auto& stored = store::firstWithID(store.shortcuts, id)->creatorNote;
        applyCreatorNoteFields(*fields, stored);
        note = stored;
    });
    return {{"status", "updated"},
            {"id", shortcut->id.rawValue},
            {"name", shortcut->name},
            {"creatorNote", bridge::creatorNoteDictionary(note)},
            {"requirementsEnforced", false}};
}

json MCPBridge::createAction(const json& arguments) {
    const auto engine = liveEngine();
    const auto name = bridge::textArgument(arguments, "name");
    const auto pluginClass = bridge::textArgument(arguments, "pluginClass");
    if (!engine || !name || !pluginClass) return refusal("Missing name or pluginClass");
    ActionData data;
    if (const auto* given = bridge::dictionaryArgument(arguments, "data"))
        for (const auto& [key, value] : given->items())
            data.emplace(key, value.get<AnyCodable>());
    const auto id =
        addWithNewIdentifier(*engine, &DataStore::nextAction, [&](DataStore& store, EntityID id) {
            store.actions.push_back(Action{id, *name, *pluginClass, std::move(data), std::nullopt});
        });
    if (!id) return refusal(exhausted);
    return {{"status", "created"},
            {"id", id->rawValue},
            {"name", *name},
            {"pluginClass", *pluginClass}};
}

json MCPBridge::addActionToShortcut(const json& arguments) {
    const auto engine = liveEngine();
    const auto shortcutId = bridge::integerArgument(arguments, "shortcutId");
    const auto actionId = bridge::integerArgument(arguments, "actionId");
    if (!engine || !shortcutId || !actionId) return refusal("Missing shortcutId or actionId");
    const auto shortcut = existingShortcut(engine->dataStore.value(), *shortcutId);
    if (!shortcut) return refusal("Shortcut not found");
    const auto action = bridge::identifier(*actionId);
    if (!action || !engine->dataStore->action(*action)) return refusal("Action not found");
    engine->dataStore.edit([&](DataStore& store) {
        ActionReference reference;
        reference.actionID = *action;
        reference.isActive = true;
        store::firstWithID(store.shortcuts, *shortcut)->actions.push_back(std::move(reference));
    });
    return {{"status", "added"}, {"shortcutId", *shortcutId}, {"actionId", *actionId}};
}

json MCPBridge::createHotkeyTrigger(const json& arguments) {
    const auto engine = liveEngine();
    const auto shortcutId = bridge::integerArgument(arguments, "shortcutId");
    const auto keycode = bridge::integerArgument(arguments, "keycode");
    if (!engine || !shortcutId || !keycode) return refusal("Missing shortcutId or keycode");
    const auto shortcut = existingShortcut(engine->dataStore.value(), *shortcutId);
    if (!shortcut) return refusal("Shortcut not found");
    HotkeyTrigger hotkey;
    hotkey.keycode = *keycode;
    // The modifier arguments count: a bare key would be swallowed everywhere.
    hotkey.modifiers = modifierFlags(arguments);
    const auto id =
        addWithNewIdentifier(*engine, &DataStore::nextLauncher, [&](DataStore& store, EntityID id) {
            // Member by member: GCC's -O3 warns falsely on a braced Launcher.
            Launcher launcher;
            launcher.id = id;
            launcher.trigger = hotkey;
            store.linkLauncher(std::move(launcher), *shortcut);
        });
    if (!id) return refusal(exhausted);
    return {{"status", "created"},
            {"launcherId", id->rawValue},
            {"shortcutId", *shortcutId},
            {"keycode", *keycode}};
}

}  // namespace qivra::remote
