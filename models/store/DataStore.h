#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/commands/Action.h"
#include "models/contexts/Context.h"
#include "models/json/Fields.h"
#include "models/launchers/Launcher.h"
#include "models/menus/QVMenu.h"
#include "models/palettes/Palette.h"
#include "models/preferences/Preferences.h"
#include "models/shortcuts/Shortcut.h"
#include "models/store/RecordTable.h"
#include "models/store/SharedRecord.h"

namespace qivra {

// A counter that cannot hand out another identifier. Refused rather than
// wrapped to 0, which would collide with existing records.
class IdentifierExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What appLauncherShortcut needs to know of a running application.
struct RunningApplicationInfo {
    std::optional<std::string> localizedName{};
    // The bundle path, or on Linux the desktop entry file.
    std::optional<std::string> bundlePath{};
};

// The user's whole document. Identifiers are unique per kind; references are
// not kept consistent, so every lookup may find nothing.
struct DataStore {
    // Copies of the store share the records, and the settings, that neither
    // has changed since.
    RecordTable<Action> actions{};
    RecordTable<Shortcut> shortcuts{};
    RecordTable<Launcher> launchers{};
    RecordTable<Context> contexts{};
    RecordTable<QVMenu> menus{};
    RecordTable<Palette> palettes{};
    SharedRecord<Preferences> preferences{};
    std::uint32_t nextActionID = 1;
    std::uint32_t nextShortcutID = 1;
    std::uint32_t nextLauncherID = 1;
    std::uint32_t nextContextID = 1;
    std::uint32_t nextMenuID = 1;
    std::uint32_t nextPaletteID = 1;

    // --- lookups: a copy of the first record with the id, or nothing ---
    std::optional<Action> action(EntityID byID) const;
    std::optional<Shortcut> shortcut(EntityID byID) const;
    std::optional<Launcher> launcher(EntityID byID) const;
    std::optional<Context> context(EntityID byID) const;
    std::optional<QVMenu> menu(EntityID byID) const;
    std::optional<Palette> palette(EntityID byID) const;

    // --- identifiers: the counter's value, skipping any a record of the kind
    // already carries, then the counter advances past it. Running out throws
    // IdentifierExhausted (see IdentifierHandOut). ---
    EntityID nextAction();
    EntityID nextShortcut();
    EntityID nextLauncher();
    EntityID nextContext();
    EntityID nextMenu();
    EntityID nextPalette();

    // No records of any kind, read or unread (settings and counters do not
    // count).
    bool isEffectivelyEmpty() const;
    bool hasShortcutsOrActions() const;

    // --- editing ---
    // A new menu or palette with the user's default look, with an id handed
    // out; the caller appends it.
    QVMenu makeMenu(std::string name, std::vector<MenuItem> items);
    Palette makePalette(std::string name, std::vector<PaletteItem> items);
    // Appends the record, then links it from the first shortcut with the
    // id; false when there is none (the record stays appended).
    bool linkAction(Action action, EntityID toShortcut);
    bool linkLauncher(Launcher launcher, EntityID toShortcut);
    bool linkContext(Context context, EntityID toShortcut);
    // Removes every command with the id, and its references from one shortcut.
    void unlinkAction(EntityID actionID, EntityID fromShortcut);
    // "<name> Copy" at the end of the list; its commands copied too when the
    // preferences say so.
    std::optional<EntityID> duplicateShortcut(EntityID id);
    std::optional<QVMenu> mainMenu() const;
    // Clears legacy menus, then makes sure a main menu exists and offers the
    // running-applications entry; its id.
    EntityID ensureMainMenu();
    void sanitizeLegacyMenus();

    static bool isLegacyMenuFillerAction(const Action& action);
    static bool isLegacyMenuFillerShortcut(const Shortcut& shortcut,
                                           const RecordTable<Action>& actions);
    bool isLegacyMenuFillerShortcut(const Shortcut& shortcut) const;
    // Active, and its first command launches, switches to or shows an app.
    bool isAppLauncherShortcut(const Shortcut& shortcut) const;
    std::optional<Shortcut> appLauncherShortcut(const RunningApplicationInfo& application) const;

    // The document as stored: pretty-printed JSON with sorted keys. Fails
    // with EncodingError for a value JSON cannot hold.
    std::string encodeDocument() const;
    // Throws DecodingError naming what failed; never returns half a store.
    static DataStore decodeDocument(std::string_view text);

    friend bool operator==(const DataStore&, const DataStore&) = default;
    // Whether each record table of `a` shares all its blocks with that of
    // `b`: then no record differs, the settings and the counters may.
    friend bool sharesRecords(const DataStore& a, const DataStore& b);
};

// Calls visit(key, field) for each of the document's thirteen members.
template <class Store, class Visit>
requires std::same_as<std::remove_const_t<Store>, DataStore>
void visitFields(Store& store, Visit visit) {
    visit("actions", store.actions);
    visit("shortcuts", store.shortcuts);
    visit("launchers", store.launchers);
    visit("contexts", store.contexts);
    visit("menus", store.menus);
    visit("palettes", store.palettes);
    visit("preferences", store.preferences);
    visit("nextActionID", store.nextActionID);
    visit("nextShortcutID", store.nextShortcutID);
    visit("nextLauncherID", store.nextLauncherID);
    visit("nextContextID", store.nextContextID);
    visit("nextMenuID", store.nextMenuID);
    visit("nextPaletteID", store.nextPaletteID);
}

// Exactly the thirteen keys, all required on reading.
void encodeFields(coding::Fields& out, const DataStore& store);
void decodeFields(coding::FieldReader& in, DataStore& store);
void from_json(const Json& in, DataStore& store);

}  // namespace qivra
