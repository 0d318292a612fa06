#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/EditorNavigation.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "models/store/DataStore.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// How the sidebar shows one kind of context: its group's title (without the
// count), its row symbol, its add-menu item and a new context's name. The
// universal kind has no group and no add-menu item.
struct ContextKind {
    ContextType type;
    std::string_view groupTitle;
    std::string_view symbol;
    std::string_view addItem;
    std::string_view newName;
};
const ContextKind& contextKind(ContextType type);
// The four grouped kinds, in the sidebar's order.
const std::vector<ContextType>& groupedContextTypes();

// One row of the sidebar as the list shows it: a section header, a
// selectable entry, or a group's disclosure row.
struct SidebarRow {
    enum class Kind { header, entry, group };
    Kind kind = Kind::entry;
    std::string title;
    // An entry's second line: the application of a context, else empty.
    std::string subtitle;
    // The symbol, or the application's icon (a theme name or an image file)
    // when it has one.
    std::string symbol;
    std::string applicationIcon;
    std::optional<SidebarSelection> selection;
    std::string tooltip;
    // The tab a trailing gear button opens.
    std::optional<PreferencesTab> preferencesTab;
    // Group rows, and the rows inside a group: the group's type.
    std::optional<ContextType> group;
    bool expanded = false;
    bool operator==(const SidebarRow&) const = default;
};

// The application a context names: the last component of its path without
// the extension ("/usr/share/applications/org.gnome.Mail.desktop" →
// "org.gnome.Mail"); empty for no path, "" or "/".
std::string applicationName(const std::optional<std::string>& applicationPath);
// The name the desktop shows for the application at `applicationPath` (its
// desktop entry's, in the user's language), else applicationName.
std::string applicationName(const std::optional<std::string>& applicationPath,
                            const platform::Workspace& workspace);

// The application icon of a path, empty when there is none. Main thread.
using ApplicationIconLookup = std::function<std::string(const std::string& path)>;

// The rows of the sidebar: groups start collapsed, `expanded` lists the open
// ones; a group's rows follow it only while it is open.
std::vector<SidebarRow> sidebarRows(const DataStore& store, const std::set<ContextType>& expanded,
                                    const ApplicationIconLookup& icon);

// Where each context of the store stood when the rows were built: what the
// groups and counts depend on (identifier, type, order), the application
// its row shows, and its row (-1 inside a closed group).
struct SidebarContextSlot {
    EntityID id;
    ContextType type = ContextType::anyAppActivated;
    std::optional<std::string> applicationPath;
    int row = -1;
    bool operator==(const SidebarContextSlot&) const = default;
};
std::vector<SidebarContextSlot> sidebarContextSlots(const DataStore& store,
                                                    const std::vector<SidebarRow>& rows);

// Brings `rows` and `slots`, built from an earlier store, up to `store` when
// its contexts still have the slots' identifiers and types in that order: a
// rename or another application changes only its own row, so an edit costs
// a comparison per context instead of building every row. Answers the rows
// changed, or nothing when a context came, went, moved or changed type;
// then the groups or counts differ and the rows must be built anew.
std::optional<std::vector<int>> refreshSidebarContextRows(std::vector<SidebarRow>& rows,
                                                          std::vector<SidebarContextSlot>& slots,
                                                          const DataStore& store,
                                                          const ApplicationIconLookup& icon);

// Every selection the sidebar offers, in its order, every group open:
// Show All Items, Universal, then the contexts by type and store order.
std::vector<SidebarSelection> sidebarSelectionOrder(const DataStore& store);
// The entry just above the deleted context in `order` (the one after it when
// it is first), else Show All Items.
SidebarSelection selectionAfterDeleting(const std::vector<SidebarSelection>& order, EntityID id);

// A selection as QML names it: "showAllItems", "universal", "context:<id>",
// "log" … "security"; and back (nothing for an unknown key).
std::string selectionKey(const SidebarSelection& selection);
std::optional<SidebarSelection> selectionFromKey(std::string_view key);

}  // namespace qivra::editor
