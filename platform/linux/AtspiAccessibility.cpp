#include "platform/linux/AtspiAccessibility.h"

#include <X11/keysym.h>
#include <atspi/atspi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/linux/AccessibilityBusProbe.h"
#include "platform/linux/AtspiContextThread.h"
#include "platform/linux/AtspiTreeSnapshot.h"
#include "platform/linux/AtspiWindows.h"
#include "platform/process/ProcessInfo.h"
#include "platform/text/Utf8.h"

namespace qivra::platform {

namespace {

template <class T>
struct GObjectRelease {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease<T>>;

// Errors only mean "no answer": each call's error replaces the last one's,
// and the last is freed with the holder.
class Error {
public:
    ~Error() { g_clear_error(&error_); }
    GError** out() {
        g_clear_error(&error_);
        return &error_;
    }
    explicit operator bool() const { return error_ != nullptr; }

private:
    GError* error_ = nullptr;
};

// Takes a g_malloc'ed text; nullopt for none.
// A text libatspi handed over, freed; what is not UTF-8 is repaired here,
// so one odd title cannot spoil an answer built from it.
std::optional<std::string> taken(gchar* text) {
    if (!text) return std::nullopt;
    std::string out = repairedUtf8(text);
    g_free(text);
    return out;
}

// The thread an element was made on; every element is made there.
thread_local std::weak_ptr<AtspiContextThread> currentThread;

// Elements outlive calls and are let go on any thread; their last reference
// goes back to libatspi on its thread.
struct AtspiElement final : AXElementData {
    explicit AtspiElement(AtspiAccessible* owned) : accessible(owned), thread(currentThread) {}
    ~AtspiElement() override {
        if (const auto owner = thread.lock())
            owner->release([object = accessible] { g_object_unref(object); });
        else
            g_object_unref(accessible);
    }
    AtspiAccessible* accessible;
    std::weak_ptr<AtspiContextThread> thread;
};

AtspiAccessible* accessibleOf(const AXElement& element) {
    const auto* atspi = dynamic_cast<const AtspiElement*>(element.get());
    return atspi ? atspi->accessible : nullptr;
}

// Wraps a reference the caller owns; null stays null.
AXElement wrap(AtspiAccessible* owned) {
    if (!owned) return nullptr;
    return std::make_shared<AtspiElement>(owned);
}

// An element's states are asked for here, never through libatspi's state
// sets. libatspi hands the application's incoming events to its handlers
// while it waits for an answer, and a handler that meets an element whose
// states libatspi holds but has not marked cached asks the application for
// them again from inside the dispatch: libdbus then waits on itself for
// ever (GTK applications send such events unasked). This call waits for its
// own answer only, bounded by the time-out, and libatspi's state sets are
// never made by us.
std::optional<std::uint64_t> askedStates(AtspiAccessible* accessible) {
    const AtspiApplication* application = accessible->parent.app;
    if (!application || !application->bus || !application->bus_name || !accessible->parent.path)
        return std::nullopt;
    DBusMessage* call = dbus_message_new_method_call(application->bus_name, accessible->parent.path,
                                                     "org.a11y.atspi.Accessible", "GetState");
    if (!call) return std::nullopt;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        application->bus, call, AtspiAccessibility::callTimeoutMs, &error);
    dbus_message_unref(call);
    std::optional<std::uint64_t> states;
    dbus_uint32_t* words = nullptr;
    int count = 0;
    if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_ARRAY, DBUS_TYPE_UINT32, &words,
                                       &count, DBUS_TYPE_INVALID)) {
        std::uint64_t bits = count > 0 ? words[0] : 0;
        if (count > 1) bits |= static_cast<std::uint64_t>(words[1]) << 32;
        states = bits;
    }
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&error);
    return states;
}

constexpr const char* rememberedStatesKey = "qivra-states";

// The element's states: asked afresh and remembered on it, or for a cached
// read the remembered ones where there are some. Nothing when unreadable.
std::optional<std::uint64_t> statesOf(AtspiAccessible* accessible, bool cached) {
    if (cached)
        if (const auto* known = static_cast<const std::uint64_t*>(
                g_object_get_data(G_OBJECT(accessible), rememberedStatesKey)))
            return *known;
    const auto states = askedStates(accessible);
    if (states)
        g_object_set_data_full(G_OBJECT(accessible), rememberedStatesKey,
                               new std::uint64_t(*states),
                               [](gpointer known) { delete static_cast<std::uint64_t*>(known); });
    return states;
}

bool hasState(AtspiAccessible* accessible, AtspiStateType state, bool cached = false) {
    const auto states = statesOf(accessible, cached);
    return states && (*states >> state & 1u);
}

AtspiRole roleOf(AtspiAccessible* accessible) {
    Error error;
    const AtspiRole role = atspi_accessible_get_role(accessible, error.out());
    return error ? ATSPI_ROLE_INVALID : role;
}

bool isCheckable(AtspiRole role) {
    return role == ATSPI_ROLE_CHECK_BOX || role == ATSPI_ROLE_TOGGLE_BUTTON ||
           role == ATSPI_ROLE_RADIO_BUTTON || role == ATSPI_ROLE_CHECK_MENU_ITEM ||
           role == ATSPI_ROLE_RADIO_MENU_ITEM;
}

AtspiRole parentRole(AtspiAccessible* accessible) {
    Error error;
    GObjectPtr<AtspiAccessible> parent(atspi_accessible_get_parent(accessible, error.out()));
    return parent ? roleOf(parent.get()) : ATSPI_ROLE_INVALID;
}

// The AX role of an element of AT-SPI `role`; `multiLine` and `parent` are
// asked only for the roles that depend on them.
const char* axRole(AtspiRole role, const std::function<bool()>& multiLine,
                   const std::function<AtspiRole()>& parent) {
    switch (role) {
        case ATSPI_ROLE_APPLICATION:
            return "AXApplication";
        case ATSPI_ROLE_PUSH_BUTTON:
            return "AXButton";
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_TEXT:
        case ATSPI_ROLE_PASSWORD_TEXT:
            return multiLine() ? "AXTextArea" : "AXTextField";
        case ATSPI_ROLE_COMBO_BOX:
            return "AXComboBox";
        case ATSPI_ROLE_CHECK_BOX:
        case ATSPI_ROLE_TOGGLE_BUTTON:
            return "AXCheckBox";
        case ATSPI_ROLE_RADIO_BUTTON:
        case ATSPI_ROLE_PAGE_TAB:
            return "AXRadioButton";
        case ATSPI_ROLE_PAGE_TAB_LIST:
            return "AXTabGroup";
        case ATSPI_ROLE_SLIDER:
            return "AXSlider";
        case ATSPI_ROLE_SPIN_BUTTON:
            return "AXIncrementor";
        case ATSPI_ROLE_SCROLL_BAR:
            return "AXScrollBar";
        case ATSPI_ROLE_SCROLL_PANE:
        case ATSPI_ROLE_VIEWPORT:
            return "AXScrollArea";
        case ATSPI_ROLE_LABEL:
        case ATSPI_ROLE_STATIC:
        case ATSPI_ROLE_CAPTION:
            return "AXStaticText";
        case ATSPI_ROLE_HEADING:
            return "AXHeading";
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_DIALOG:
        case ATSPI_ROLE_ALERT:
        case ATSPI_ROLE_FILE_CHOOSER:
            return "AXWindow";
        case ATSPI_ROLE_MENU_BAR:
            return "AXMenuBar";
        case ATSPI_ROLE_MENU:
        case ATSPI_ROLE_MENU_ITEM: {
            // What a menu bar holds are its titles, whatever a toolkit calls
            // them; a menu inside a menu is an item opening a submenu (GTK),
            // one below an item is that item's submenu (Qt).
            const AtspiRole above = parent();
            if (above == ATSPI_ROLE_MENU_BAR) return "AXMenuBarItem";
            const bool inMenu = above == ATSPI_ROLE_MENU || above == ATSPI_ROLE_POPUP_MENU;
            return role == ATSPI_ROLE_MENU && !inMenu ? "AXMenu" : "AXMenuItem";
        }
        case ATSPI_ROLE_POPUP_MENU:
            return "AXMenu";
        case ATSPI_ROLE_CHECK_MENU_ITEM:
        case ATSPI_ROLE_RADIO_MENU_ITEM:
        case ATSPI_ROLE_TEAROFF_MENU_ITEM:
            return "AXMenuItem";
        case ATSPI_ROLE_SEPARATOR:
            return "AXSeparator";
        case ATSPI_ROLE_IMAGE:
        case ATSPI_ROLE_ICON:
            return "AXImage";
        case ATSPI_ROLE_LINK:
            return "AXLink";
        case ATSPI_ROLE_PROGRESS_BAR:
            return "AXProgressIndicator";
        case ATSPI_ROLE_TOOL_BAR:
            return "AXToolbar";
        case ATSPI_ROLE_LIST:
        case ATSPI_ROLE_LIST_BOX:
            return "AXList";
        case ATSPI_ROLE_TABLE:
            return "AXTable";
        case ATSPI_ROLE_TREE:
        case ATSPI_ROLE_TREE_TABLE:
            return "AXOutline";
        case ATSPI_ROLE_TABLE_ROW:
        case ATSPI_ROLE_LIST_ITEM:
        case ATSPI_ROLE_TREE_ITEM:
            return "AXRow";
        case ATSPI_ROLE_TABLE_CELL:
            return "AXCell";
        default:
            return "AXGroup";
    }
}

// The AX subrole that follows from the role alone; nothing for the roles
// whose subrole depends on more (entries) or that have none.
std::optional<std::string> subroleOfRole(AtspiRole role) {
    switch (role) {
        case ATSPI_ROLE_PASSWORD_TEXT:
            return "AXSecureTextField";
        case ATSPI_ROLE_TOGGLE_BUTTON:
            return "AXToggle";
        case ATSPI_ROLE_PAGE_TAB:
            return "AXTabButton";
        default:
            return std::nullopt;
    }
}

bool isEntry(AtspiRole role) {
    return role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_TEXT;
}

std::optional<std::string> axSubrole(AtspiAccessible* accessible, AtspiRole role) {
    switch (role) {
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_TEXT: {
            // Web engines and GTK mark a search entry by its ARIA role.
            Error error;
            GHashTable* attributes = atspi_accessible_get_attributes(accessible, error.out());
            if (!attributes) return std::nullopt;
            const auto* xmlRoles =
                static_cast<const char*>(g_hash_table_lookup(attributes, "xml-roles"));
            const bool search =
                xmlRoles && std::string_view(xmlRoles).find("search") != std::string_view::npos;
            g_hash_table_unref(attributes);
            if (search) return "AXSearchField";
            return std::nullopt;
        }
        default:
            return subroleOfRole(role);
    }
}

std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<std::string> textContents(AtspiAccessible* accessible) {
    GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text) return std::nullopt;
    Error error;
    const gint count = atspi_text_get_character_count(text.get(), error.out());
    if (error || count < 0) return std::nullopt;
    return taken(atspi_text_get_text(text.get(), 0, count, error.out()));
}

AXElementList children(AtspiAccessible* accessible) {
    Error error;
    const gint count = std::min(atspi_accessible_get_child_count(accessible, error.out()),
                                AtspiAccessibility::childLimit);
    AXElementList out;
    for (gint i = 0; i < count; ++i)
        if (auto child = wrap(atspi_accessible_get_child_at_index(accessible, i, error.out())))
            out.push_back(std::move(child));
    return out;
}

// Whether `role` is a view of items (a list, table, tree or icon view).
bool isItemView(AtspiRole role) {
    return role == ATSPI_ROLE_LIST || role == ATSPI_ROLE_LIST_BOX || role == ATSPI_ROLE_TABLE ||
           role == ATSPI_ROLE_TREE || role == ATSPI_ROLE_TREE_TABLE ||
           role == ATSPI_ROLE_LAYERED_PANE;
}

// The selected children: by the Selection interface where the element has
// it, else, for a view of items, its children in the selected state (Qt's
// item views mark their items so). Nothing for other elements.
AXValue selectedChildren(AtspiAccessible* accessible, AtspiRole role) {
    Error error;
    if (GObjectPtr<AtspiSelection> selection{atspi_accessible_get_selection_iface(accessible)}) {
        const gint count =
            std::min(atspi_selection_get_n_selected_children(selection.get(), error.out()),
                     AtspiAccessibility::childLimit);
        if (!error) {
            AXElementList out;
            for (gint i = 0; i < count; ++i)
                if (auto child =
                        wrap(atspi_selection_get_selected_child(selection.get(), i, error.out())))
                    out.push_back(std::move(child));
            return out;
        }
    }
    if (!isItemView(role)) return {};
    const gint count = std::min(atspi_accessible_get_child_count(accessible, error.out()),
                                AtspiAccessibility::childLimit);
    AXElementList out;
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, error.out());
        if (child && hasState(child, ATSPI_STATE_SELECTED))
            out.push_back(wrap(child));
        else if (child)
            g_object_unref(child);
    }
    return out;
}

// The first cells of a table's selected rows (its rows are no elements).
AXValue selectedRows(AtspiAccessible* accessible) {
    GObjectPtr<AtspiTable> table{atspi_accessible_get_table_iface(accessible)};
    if (!table) return {};
    Error error;
    GArray* rows = atspi_table_get_selected_rows(table.get(), error.out());
    if (!rows) return {};
    AXElementList out;
    for (guint i = 0; i < rows->len && i < guint(AtspiAccessibility::childLimit); ++i)
        if (auto cell = wrap(atspi_table_get_accessible_at(
                table.get(), g_array_index(rows, gint, i), 0, error.out())))
            out.push_back(std::move(cell));
    g_array_free(rows, TRUE);
    return out;
}

// The address an element states: a file URL given as its accessible
// description (Qt's item views describe an item by its model's accessible
// description, where a file view may put the item's URL).
AXValue statedURL(AtspiAccessible* accessible) {
    Error error;
    auto description = taken(atspi_accessible_get_description(accessible, error.out()));
    if (!description || !description->starts_with("file://")) return {};
    return *description;
}

// The application's window in the "active" state; null when none is.
AtspiAccessible* activeWindow(AtspiAccessible* application) {
    Error error;
    const gint count = std::min(atspi_accessible_get_child_count(application, error.out()),
                                AtspiAccessibility::childLimit);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* window = atspi_accessible_get_child_at_index(application, i, error.out());
        if (!window) continue;
        if (hasState(window, ATSPI_STATE_ACTIVE)) return window;
        g_object_unref(window);
    }
    return nullptr;
}

// The focused element below `root`, depth-first within the limits; owned.
AtspiAccessible* focusedBelow(AtspiAccessible* root) {
    int budget = AtspiAccessibility::focusSearchLimit;
    const auto walk = [&](const auto& self, AtspiAccessible* node, int depth) -> AtspiAccessible* {
        if (--budget < 0 || depth > AtspiAccessibility::walkLimit) return nullptr;
        const auto states = statesOf(node, false);
        if (!states || !(*states >> ATSPI_STATE_SHOWING & 1u)) return nullptr;
        if (*states >> ATSPI_STATE_FOCUSED & 1u)
            return static_cast<AtspiAccessible*>(g_object_ref(node));
        Error error;
        const gint count = std::min(atspi_accessible_get_child_count(node, error.out()),
                                    AtspiAccessibility::childLimit);
        for (gint i = 0; i < count && budget > 0; ++i) {
            GObjectPtr<AtspiAccessible> child(
                atspi_accessible_get_child_at_index(node, i, error.out()));
            if (!child) continue;
            if (AtspiAccessible* found = self(self, child.get(), depth + 1)) return found;
        }
        return nullptr;
    };
    return walk(walk, root, 0);
}

AtspiAccessible* labelledBy(AtspiAccessible* accessible) {
    Error error;
    GArray* relations = atspi_accessible_get_relation_set(accessible, error.out());
    if (!relations) return nullptr;
    AtspiAccessible* label = nullptr;
    for (guint i = 0; i < relations->len && !label; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY &&
            atspi_relation_get_n_targets(relation) > 0)
            label = atspi_relation_get_target(relation, 0);
    }
    for (guint i = 0; i < relations->len; ++i)
        g_object_unref(g_array_index(relations, AtspiRelation*, i));
    g_array_free(relations, TRUE);
    return label;
}

// What libatspi serves from its cache. Fresh reads take only what never
// changes from it (no GLib loop may run to bring change events in); cached
// reads also take texts, parent and attributes, served until a fresh read
// of the same property replaces them. States are always marked cached
// where libatspi holds them (it does only when an application's cache
// signals bring them, as we ask for states ourselves): its event handlers
// then never ask for states from inside a dispatch (see askedStates).
constexpr auto freshReads =
    static_cast<AtspiCache>(ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES | ATSPI_CACHE_STATES);
constexpr auto cachedReads = static_cast<AtspiCache>(
    ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES | ATSPI_CACHE_STATES | ATSPI_CACHE_NAME |
    ATSPI_CACHE_DESCRIPTION | ATSPI_CACHE_PARENT | ATSPI_CACHE_ATTRIBUTES);

// Switches what libatspi serves from its cache for the application of
// `accessible` (the mask is the application's; atspi_accessible_set_cache_mask
// takes only its root, so it is set on the application record as that does).
void useCache(AtspiAccessible* accessible, bool cached) {
    if (AtspiApplication* application = accessible->parent.app)
        application->cache = cached ? cachedReads : freshReads;
}

// Cached reads for the life of one read of the seam, fresh ones after it.
class CacheScope {
public:
    CacheScope(AtspiAccessible* accessible, bool cached) : accessible_(accessible) {
        useCache(accessible_, cached);
    }
    ~CacheScope() { useCache(accessible_, false); }
    CacheScope(const CacheScope&) = delete;
    CacheScope& operator=(const CacheScope&) = delete;

private:
    AtspiAccessible* accessible_;
};

// What libatspi keeps nowhere, remembered on the element for cached reads.
constexpr const char* rememberedIdKey = "qivra-accessible-id";
constexpr const char* rememberedLabelKey = "qivra-labelled-by";

struct RememberedLabel {
    explicit RememberedLabel(AtspiAccessible* label) { g_weak_ref_init(&ref, label); }
    ~RememberedLabel() { g_weak_ref_clear(&ref); }
    RememberedLabel(const RememberedLabel&) = delete;
    RememberedLabel& operator=(const RememberedLabel&) = delete;
    GWeakRef ref;
};

std::optional<std::string> accessibleId(AtspiAccessible* accessible, bool cached) {
    if (cached)
        if (const auto* known =
                static_cast<const char*>(g_object_get_data(G_OBJECT(accessible), rememberedIdKey)))
            return std::string(known);
    Error error;
    auto id = taken(atspi_accessible_get_accessible_id(accessible, error.out()));
    if (!error)
        g_object_set_data_full(G_OBJECT(accessible), rememberedIdKey,
                               g_strdup(id.value_or("").c_str()), g_free);
    return id;
}

// The labelled-by target; owned, null when none (or the remembered one went).
AtspiAccessible* labelOf(AtspiAccessible* accessible, bool cached) {
    if (cached)
        if (auto* known = static_cast<RememberedLabel*>(
                g_object_get_data(G_OBJECT(accessible), rememberedLabelKey)))
            return static_cast<AtspiAccessible*>(g_weak_ref_get(&known->ref));
    AtspiAccessible* label = labelledBy(accessible);
    g_object_set_data_full(
        G_OBJECT(accessible), rememberedLabelKey, new RememberedLabel(label),
        [](gpointer remembered) { delete static_cast<RememberedLabel*>(remembered); });
    return label;
}

AXValue checkedState(AtspiAccessible* accessible, bool cached) {
    return hasState(accessible, ATSPI_STATE_CHECKED, cached) ||
           hasState(accessible, ATSPI_STATE_PRESSED, cached);
}

// One number of a value interface, checked on its own: an error is
// cleared by the next call, so reads in a row cannot share one check.
std::optional<double> valueRead(AtspiValue* value, gdouble (*read)(AtspiValue*, GError**)) {
    Error error;
    const double number = read(value, error.out());
    if (error) return std::nullopt;
    return number;
}

AXValue valueOf(AtspiAccessible* accessible, AtspiRole role, bool cached) {
    // A password's text is never fetched: it would leave the application.
    if (role == ATSPI_ROLE_PASSWORD_TEXT) return {};
    // A check box's state is its value, whatever text it also shows.
    if (isCheckable(role)) return checkedState(accessible, cached);
    if (GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)})
        if (const auto current = valueRead(value.get(), atspi_value_get_current_value))
            return *current;
    if (auto text = textContents(accessible)) return *text;
    return {};
}

std::optional<double> valueBound(AtspiAccessible* accessible, bool maximum) {
    GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)};
    if (!value) return std::nullopt;
    return valueRead(value.get(),
                     maximum ? atspi_value_get_maximum_value : atspi_value_get_minimum_value);
}

std::optional<AtspiRect> extents(AtspiAccessible* accessible) {
    GObjectPtr<AtspiComponent> component{atspi_accessible_get_component_iface(accessible)};
    if (!component) return std::nullopt;
    Error error;
    AtspiRect* rect =
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, error.out());
    if (!rect) return std::nullopt;
    const AtspiRect copy = *rect;
    g_free(rect);
    return copy;
}

AtspiAccessible* parentOf(AtspiAccessible* accessible) {
    if (roleOf(accessible) == ATSPI_ROLE_APPLICATION) return nullptr;
    Error error;
    return atspi_accessible_get_parent(accessible, error.out());
}

// The application's child that holds `accessible`: its window (whatever
// role a toolkit gives a top-level, a plain QWidget's being "filler").
AtspiAccessible* windowOf(AtspiAccessible* accessible) {
    if (roleOf(accessible) == ATSPI_ROLE_APPLICATION) return nullptr;
    AtspiAccessible* at = static_cast<AtspiAccessible*>(g_object_ref(accessible));
    for (int level = 0; at && level < AtspiAccessibility::walkLimit; ++level) {
        AtspiAccessible* parent = parentOf(at);
        if (!parent) break;
        if (roleOf(parent) == ATSPI_ROLE_APPLICATION) {
            g_object_unref(parent);
            return at;
        }
        g_object_unref(at);
        at = parent;
    }
    if (at) g_object_unref(at);
    return nullptr;
}

// The action named like a press, click or activation; -1 when none is.
gint pressAction(AtspiAction* action) {
    Error error;
    const gint count = atspi_action_get_n_actions(action, error.out());
    for (const std::string_view wanted :
         {"press", "click", "activate", "toggle", "jump", "showmenu"})
        for (gint i = 0; i < count; ++i) {
            auto name = taken(atspi_action_get_action_name(action, i, error.out()));
            if (!name) continue;
            std::transform(name->begin(), name->end(), name->begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (*name == wanted) return i;
        }
    return -1;
}

AXStatus doAction(AtspiAccessible* accessible, const std::function<gint(AtspiAction*)>& pick) {
    GObjectPtr<AtspiAction> action{atspi_accessible_get_action_iface(accessible)};
    if (!action) return AXStatus::actionUnsupported;
    const gint index = pick(action.get());
    if (index < 0) return AXStatus::actionUnsupported;
    Error error;
    const gboolean done = atspi_action_do_action(action.get(), index, error.out());
    if (error) return AXStatus::cannotComplete;
    return done ? AXStatus::success : AXStatus::failure;
}

AXStatus stepValue(AtspiAccessible* accessible, bool up) {
    GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)};
    if (!value) return AXStatus::actionUnsupported;
    const auto current = valueRead(value.get(), atspi_value_get_current_value);
    const auto minimum = valueRead(value.get(), atspi_value_get_minimum_value);
    const auto maximum = valueRead(value.get(), atspi_value_get_maximum_value);
    const auto increment = valueRead(value.get(), atspi_value_get_minimum_increment);
    if (!current || !minimum || !maximum || !increment) return AXStatus::cannotComplete;
    double step = *increment;
    if (!(step > 0)) step = (*maximum - *minimum) / 100;
    if (!(step > 0)) return AXStatus::actionUnsupported;
    const double next = std::clamp(*current + (up ? step : -step), *minimum, *maximum);
    Error error;
    if (!atspi_value_set_current_value(value.get(), next, error.out()) || error)
        return AXStatus::failure;
    return AXStatus::success;
}

// Elements looked at, and levels walked down, when finding a window's menu bar.
constexpr int menuBarSearchLimit = 400;
constexpr int menuBarDepth = 4;

// The menu bar inside `window`, breadth first within the limits; owned.
AtspiAccessible* menuBarBelow(AtspiAccessible* window) {
    std::vector<std::pair<GObjectPtr<AtspiAccessible>, int>> queue;
    queue.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(window)), 0);
    Error error;
    for (std::size_t at = 0; at < queue.size() && at < menuBarSearchLimit; ++at) {
        AtspiAccessible* node = queue[at].first.get();
        if (roleOf(node) == ATSPI_ROLE_MENU_BAR)
            return static_cast<AtspiAccessible*>(g_object_ref(node));
        if (queue[at].second >= menuBarDepth) continue;
        const gint count = std::min(atspi_accessible_get_child_count(node, error.out()),
                                    AtspiAccessibility::childLimit);
        for (gint i = 0; i < count && queue.size() < menuBarSearchLimit; ++i)
            if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, error.out()))
                queue.emplace_back(child, queue[at].second + 1);
    }
    return nullptr;
}

// The menu bar of the application's active window, else of its first one
// (Linux has no global menu bar); owned.
AtspiAccessible* menuBarOf(AtspiAccessible* application) {
    GObjectPtr<AtspiAccessible> window(activeWindow(application));
    Error error;
    if (!window) window.reset(atspi_accessible_get_child_at_index(application, 0, error.out()));
    return window ? menuBarBelow(window.get()) : nullptr;
}

// A scroll bar's position as a fraction of its range.
std::optional<double> scrollFraction(AtspiAccessible* accessible) {
    GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)};
    if (!value) return std::nullopt;
    const auto current = valueRead(value.get(), atspi_value_get_current_value);
    const auto minimum = valueRead(value.get(), atspi_value_get_minimum_value);
    const auto maximum = valueRead(value.get(), atspi_value_get_maximum_value);
    if (!current || !minimum || !maximum) return std::nullopt;
    if (!(*maximum > *minimum)) return 0.0;
    return std::clamp((*current - *minimum) / (*maximum - *minimum), 0.0, 1.0);
}

AXStatus setScrollFraction(AtspiAccessible* accessible, double fraction) {
    GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)};
    if (!value) return AXStatus::attributeUnsupported;
    if (!std::isfinite(fraction)) return AXStatus::failure;
    const auto minimum = valueRead(value.get(), atspi_value_get_minimum_value);
    const auto maximum = valueRead(value.get(), atspi_value_get_maximum_value);
    if (!minimum || !maximum) return AXStatus::cannotComplete;
    const double target = *minimum + std::clamp(fraction, 0.0, 1.0) * (*maximum - *minimum);
    Error error;
    const bool done = atspi_value_set_current_value(value.get(), target, error.out());
    return done && !error ? AXStatus::success : AXStatus::failure;
}

// The window manager's window of a top-level element; nothing for other
// elements or without a workspace.
std::optional<WorkspaceWindow> workspaceWindow(const Workspace* workspace,
                                               AtspiAccessible* accessible) {
    if (!workspace) return std::nullopt;
    switch (roleOf(accessible)) {
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_DIALOG:
        case ATSPI_ROLE_ALERT:
        case ATSPI_ROLE_FILE_CHOOSER:
        case ATSPI_ROLE_FILLER:
        case ATSPI_ROLE_PANEL:
            break;
        default:
            return std::nullopt;
    }
    if (parentRole(accessible) != ATSPI_ROLE_APPLICATION) return std::nullopt;
    Error error;
    const guint pid = atspi_accessible_get_process_id(accessible, error.out());
    if (error || pid == 0) return std::nullopt;
    std::optional<ScreenRect> area;
    if (const auto rect = extents(accessible))
        area = ScreenRect{static_cast<double>(rect->x), static_cast<double>(rect->y),
                          static_cast<double>(rect->width), static_cast<double>(rect->height)};
    const auto title = taken(atspi_accessible_get_name(accessible, error.out()));
    return matchingWindow(*workspace, static_cast<std::int32_t>(pid), area, title.value_or(""));
}

}  // namespace

// libatspi's object for an element it was told of; a new reference. libatspi
// exports it (its own readers make every element they meet so) but installs
// no header for it.
extern "C" AtspiAccessible* _atspi_ref_accessible(const char* app, const char* path);

namespace {

// The element `reference` names, made without asking its application.
AXElement referenced(const AtspiReference& reference) {
    return wrap(_atspi_ref_accessible(reference.bus.c_str(), reference.path.c_str()));
}

// An attribute as a read-ahead found it; nothing where it holds no answer
// (the cached read then goes on as without it).
std::optional<AXValue> snapshotAttribute(const AtspiTreeSnapshot& snapshot,
                                         const AtspiSnapshotItem& item, std::string_view name) {
    const auto text = [](const std::optional<std::string>& value) -> AXValue {
        if (value && !value->empty()) return *value;
        return {};
    };
    const auto has = [&](AtspiStateType state) { return (item.states >> state & 1u) != 0; };
    if (item.role == ATSPI_ROLE_INVALID) return AXValue{};
    if (name == "AXRole") {
        bool known = true;
        const char* role = axRole(
            item.role, [&] { return has(ATSPI_STATE_MULTI_LINE); },
            [&] {
                const AtspiSnapshotItem* parent =
                    item.parent ? snapshot.item(item.parent->path) : nullptr;
                known = parent != nullptr;
                return parent ? parent->role : ATSPI_ROLE_INVALID;
            });
        if (!known) return std::nullopt;
        return std::string(role);
    }
    if (name == "AXSubrole") {
        if (isEntry(item.role)) return std::nullopt;
        return text(subroleOfRole(item.role));
    }
    if (name == "AXTitle") return text(item.name);
    if (name == "AXDescription") return text(item.description);
    if (name == "AXIdentifier") return text(item.accessibleId);
    if (name == "AXRoleDescription") return text(taken(atspi_role_get_name(item.role)));
    if (name == "AXEnabled") return has(ATSPI_STATE_SENSITIVE);
    if (name == "AXHidden") return !has(ATSPI_STATE_VISIBLE);
    if (name == "AXFocused") return has(ATSPI_STATE_FOCUSED);
    if (name == "AXPosition" || name == "AXSize") {
        // A top-level's frame is the window manager's.
        if (!item.extents || !item.parent || item.parent->path == ATSPI_DBUS_PATH_ROOT)
            return std::nullopt;
        const auto& [x, y, width, height] = *item.extents;
        if (name == "AXPosition")
            return ScreenPoint{static_cast<double>(x), static_cast<double>(y)};
        return AXSize{static_cast<double>(width), static_cast<double>(height)};
    }
    if (name == "AXChildren" || (name == "AXWindows" && item.role == ATSPI_ROLE_APPLICATION)) {
        AXElementList children;
        for (const auto& child : item.children)
            if (auto element = referenced(child)) children.push_back(std::move(element));
        return children;
    }
    if (name == "AXParent") {
        if (item.role == ATSPI_ROLE_APPLICATION) return AXValue{};
        if (!item.parent) return std::nullopt;
        if (auto parent = referenced(*item.parent)) return parent;
        return AXValue{};
    }
    if (name == "AXTitleUIElement") {
        if (!item.labelledBy) return AXValue{};
        if (auto label = referenced(*item.labelledBy)) return label;
        return AXValue{};
    }
    if (name == "AXValue") {
        // A password's text is never fetched; a scroll bar's value is a fraction read live.
        if (item.role == ATSPI_ROLE_PASSWORD_TEXT) return AXValue{};
        if (item.role == ATSPI_ROLE_SCROLL_BAR) return std::nullopt;
        if (isCheckable(item.role)) return has(ATSPI_STATE_CHECKED) || has(ATSPI_STATE_PRESSED);
        if (item.value) return *item.value;
        if (item.offers("org.a11y.atspi.Value")) return std::nullopt;
        if (item.text) return *item.text;
        if (item.offers("org.a11y.atspi.Text")) return std::nullopt;
        return AXValue{};
    }
    if (name == "AXMenuItemMarkChar") {
        if ((item.role == ATSPI_ROLE_CHECK_MENU_ITEM || item.role == ATSPI_ROLE_RADIO_MENU_ITEM ||
             item.role == ATSPI_ROLE_MENU_ITEM) &&
            has(ATSPI_STATE_CHECKED))
            return std::string("\u2713");
        return AXValue{};
    }
    return std::nullopt;
}

}  // namespace

AtspiAccessibility::AtspiAccessibility(Workspace* workspace)
    : workspace_(workspace), thread_(AtspiContextThread::start([this] { drainSignals(); })) {
    thread_->call([this] {
        currentThread = thread_;
        // atspi_init answers 1 when an earlier call already set the library up.
        initialised_ = atspi_init() >= 0;
        if (!initialised_) return;
        atspi_set_timeout(callTimeoutMs, callTimeoutMs);
        // Without a bus no signal comes, and libatspi cannot move what it lacks.
        DBusConnection* bus = atspi_get_a11y_bus();
        if (!bus) return;
        bus_ = dbus_connection_ref(bus);
        context_ = g_main_context_new();
        atspi_set_main_context(context_);
        thread_->waitOn(context_);
    });
    lastStatus_ = thread_->call([this] { return busStatus(); });
}

AtspiAccessibility::~AtspiAccessibility() {
    thread_->call([this] {
        thread_->waitOn(nullptr);
        snapshots_.clear();
        applications_.clear();
        if (!context_) return;
        // Back to the default context, so a later instance starts as this one
        // did. libatspi reconnects a closed connection before it moves it, and
        // with the bus gone (the session ending before us) libdbus aborts on
        // the connection it could not make: a closed connection has nothing
        // to move, and the context stays with libatspi, which still names it.
        const bool closed = !dbus_connection_get_is_connected(bus_);
        dbus_connection_unref(std::exchange(bus_, nullptr));
        if (closed) return;
        atspi_set_main_context(nullptr);
        g_main_context_unref(std::exchange(context_, nullptr));
    });
    thread_->stop();
}

void AtspiAccessibility::drainSignals() {
    if (!context_) return;
    // A bounded number: a flood waits for the next turn rather than holding the thread.
    for (int handled = 0; handled < 256 && g_main_context_iteration(context_, FALSE); ++handled) {
    }
    // A direct connection opened meanwhile (the answer to libatspi's request
    // for it came with these signals) joins this context before the next call.
    // Once there, the setup is a look-up that changes nothing.
    for (const auto& application : applications_)
        if (application->bus) atspi_dbus_connection_setup_with_g_main(application->bus, context_);
}

void AtspiAccessibility::adopt(AtspiAccessible* application) {
    AtspiApplication* app = application->parent.app;
    if (!context_ || !app) return;
    const auto met = std::find_if(applications_.begin(), applications_.end(),
                                  [&](const auto& known) { return known.get() == app; });
    if (met == applications_.end()) {
        // libatspi asked the application for its direct address when it met
        // it; one call answered after that address lets it open the direct
        // connection now, so it is moved below before any call goes over it.
        Error error;
        atspi_accessible_get_child_count(application, error.out());
        // Applications that left the bus are let go (only this list held them).
        std::erase_if(applications_, [](const auto& known) {
            return g_atomic_int_get(&G_OBJECT(known.get())->ref_count) == 1;
        });
        applications_.emplace_back(static_cast<AtspiApplication*>(g_object_ref(app)),
                                   [](AtspiApplication* held) { g_object_unref(held); });
    }
    if (app->bus) atspi_dbus_connection_setup_with_g_main(app->bus, context_);
}

SeamStatus AtspiAccessibility::status() const {
    // Asked afresh when the thread is free; while it waits on an application,
    // the answer it found last, so no caller waits behind another application.
    if (auto fresh = thread_->callIfFree([this] { return busStatus(); })) {
        const std::lock_guard lock(statusMutex_);
        lastStatus_ = *fresh;
        return *fresh;
    }
    const std::lock_guard lock(statusMutex_);
    return lastStatus_;
}

SeamStatus AtspiAccessibility::busStatus() const {
    // libatspi's own answers (a desktop count of 1) hold without any bus: ask the buses.
    if (!initialised_)
        return {false, false, "The accessibility library (libatspi) could not be set up."};
    return probeAccessibilityBus(std::chrono::milliseconds(callTimeoutMs));
}

SeamStatus AtspiAccessibility::requestPermission() {
    SeamStatus current = status();
    if (!current.usable())
        current.message = "Linux has no accessibility permission to grant. " + current.message;
    return current;
}

AXElement AtspiAccessibility::application(std::int32_t pid) {
    if (!initialised_ || pid < 1) return nullptr;
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    Error error;
    const gint applications = atspi_accessible_get_child_count(desktop.get(), error.out());
    for (gint i = 0; i < applications; ++i) {
        AtspiAccessible* application =
            atspi_accessible_get_child_at_index(desktop.get(), i, error.out());
        if (!application) continue;
        const guint owner = atspi_accessible_get_process_id(application, error.out());
        if (!error && owner == static_cast<guint>(pid)) {
            atspi_accessible_set_cache_mask(application, freshReads);
            adopt(application);
            return wrap(application);
        }
        g_object_unref(application);
    }
    return nullptr;
}

std::optional<std::string> AtspiAccessibility::focusedWindowTitle(std::int32_t pid) {
    return thread_->call([&]() -> std::optional<std::string> {
        const AXElement app = application(pid);
        if (!app) return std::nullopt;
        GObjectPtr<AtspiAccessible> window(activeWindow(accessibleOf(app)));
        if (!window) return std::nullopt;
        Error error;
        return nonEmpty(taken(atspi_accessible_get_name(window.get(), error.out())));
    });
}

AXElement AtspiAccessibility::applicationElement(std::int32_t pid) {
    return thread_->call([&]() -> AXElement { return application(pid); });
}

AXValue AtspiAccessibility::attribute(const AXElement& element, std::string_view name) {
    return thread_->call([&]() -> AXValue { return read(element, name, false); });
}

AXValue AtspiAccessibility::cachedAttribute(const AXElement& element, std::string_view name) {
    return thread_->call([&]() -> AXValue { return read(element, name, true); });
}

bool AtspiAccessibility::readAhead(const AXElement& root, int maxElements, int maxDepth) {
    return thread_->call([&]() -> bool {
        AtspiAccessible* accessible = accessibleOf(root);
        const AtspiApplication* application = accessible ? accessible->parent.app : nullptr;
        if (!application || !application->bus || !application->bus_name || !accessible->parent.path)
            return false;
        const std::string bus = application->bus_name;
        snapshots_.erase(bus);
        auto snapshot =
            AtspiTreeSnapshot::read(application->bus, {bus, accessible->parent.path}, maxElements,
                                    std::min(maxDepth, walkLimit), callTimeoutMs);
        if (!snapshot) return false;
        if (snapshots_.size() >= rememberedSnapshots) snapshots_.erase(snapshots_.begin());
        snapshots_.emplace(bus, std::make_unique<AtspiTreeSnapshot>(std::move(*snapshot)));
        return true;
    });
}

AtspiTreeSnapshot* AtspiAccessibility::snapshotOf(const AtspiAccessible* accessible) {
    const AtspiApplication* application = accessible->parent.app;
    if (!application || !application->bus_name || !accessible->parent.path) return nullptr;
    const auto found = snapshots_.find(std::string_view(application->bus_name));
    return found == snapshots_.end() ? nullptr : found->second.get();
}

AXValue AtspiAccessibility::read(const AXElement& element, std::string_view name, bool cached) {
    if (const auto* button = dynamic_cast<const WindowButtonElement*>(element.get()))
        return windowButtonAttribute(*button, name);
    AtspiAccessible* accessible = accessibleOf(element);
    if (!accessible) return {};
    if (AtspiTreeSnapshot* snapshot = snapshotOf(accessible)) {
        // A fresh read renews what is remembered: the read-ahead's answers
        // for the element give way to libatspi's.
        if (!cached)
            snapshot->forget(accessible->parent.path);
        else if (const AtspiSnapshotItem* item = snapshot->item(accessible->parent.path))
            if (auto value = snapshotAttribute(*snapshot, *item, name)) return *value;
    }
    const CacheScope scope(accessible, cached);
    const AtspiRole role = roleOf(accessible);
    if (role == ATSPI_ROLE_INVALID) return {};
    if (name == "AXPosition" || name == "AXSize" || name == "AXMinimized" || isWindowButton(name)) {
        // A window's frame and state are the window manager's.
        if (const auto window = workspaceWindow(workspace_, accessible)) {
            if (name == "AXPosition") return ScreenPoint{window->frame.x, window->frame.y};
            if (name == "AXSize") return AXSize{window->frame.width, window->frame.height};
            if (name == "AXMinimized") return window->minimized;
            return std::make_shared<WindowButtonElement>(window->id, window->pid,
                                                         std::string(name));
        }
        if (name != "AXPosition" && name != "AXSize") return {};
    }
    if (role == ATSPI_ROLE_SCROLL_BAR) {
        if (name == "AXOrientation") {
            if (hasState(accessible, ATSPI_STATE_VERTICAL))
                return std::string("AXVerticalOrientation");
            if (hasState(accessible, ATSPI_STATE_HORIZONTAL))
                return std::string("AXHorizontalOrientation");
            return {};
        }
        if (name == "AXValue") {
            if (const auto fraction = scrollFraction(accessible)) return *fraction;
            return {};
        }
    }
    if (name == "AXMenuItemMarkChar") {
        if ((role == ATSPI_ROLE_CHECK_MENU_ITEM || role == ATSPI_ROLE_RADIO_MENU_ITEM ||
             role == ATSPI_ROLE_MENU_ITEM) &&
            hasState(accessible, ATSPI_STATE_CHECKED))
            return std::string("\u2713");
        return {};
    }
    const auto text = [](std::optional<std::string> value) -> AXValue {
        if (auto kept = nonEmpty(std::move(value))) return *kept;
        return {};
    };
    const auto bound = [](std::optional<double> value) -> AXValue {
        if (value) return *value;
        return {};
    };
    Error error;
    if (name == "AXRole")
        return std::string(axRole(
            role, [&] { return hasState(accessible, ATSPI_STATE_MULTI_LINE, cached); },
            [&] { return parentRole(accessible); }));
    if (name == "AXSubrole") return text(axSubrole(accessible, role));
    if (name == "AXTitle") return text(taken(atspi_accessible_get_name(accessible, error.out())));
    if (name == "AXDescription")
        return text(taken(atspi_accessible_get_description(accessible, error.out())));
    if (name == "AXIdentifier") return text(accessibleId(accessible, cached));
    if (name == "AXRoleDescription") {
        // Toolkits describe a role by its name in libatspi's table; a cached
        // read takes that name without asking.
        if (cached) return text(taken(atspi_role_get_name(role)));
        return text(taken(atspi_accessible_get_localized_role_name(accessible, error.out())));
    }
    if (name == "AXValue") return valueOf(accessible, role, cached);
    if (name == "AXMinValue") return bound(valueBound(accessible, false));
    if (name == "AXMaxValue") return bound(valueBound(accessible, true));
    if (name == "AXEnabled") return hasState(accessible, ATSPI_STATE_SENSITIVE, cached);
    if (name == "AXHidden") return !hasState(accessible, ATSPI_STATE_VISIBLE, cached);
    if (name == "AXFocused") return hasState(accessible, ATSPI_STATE_FOCUSED, cached);
    if (name == "AXPosition" || name == "AXSize") {
        const auto rect = extents(accessible);
        if (!rect) return {};
        if (name == "AXPosition")
            return ScreenPoint{static_cast<double>(rect->x), static_cast<double>(rect->y)};
        return AXSize{static_cast<double>(rect->width), static_cast<double>(rect->height)};
    }
    if (name == "AXChildren") return children(accessible);
    if (name == "AXSelectedRows") return selectedRows(accessible);
    if (name == "AXSelectedChildren") return selectedChildren(accessible, role);
    if (name == "AXURL") return statedURL(accessible);
    if (name == "AXParent") {
        if (auto parent = wrap(parentOf(accessible))) return parent;
        return {};
    }
    if (name == "AXWindow") {
        if (auto window = wrap(windowOf(accessible))) return window;
        return {};
    }
    if (name == "AXTitleUIElement") {
        if (auto label = wrap(labelOf(accessible, cached))) return label;
        return {};
    }
    if (role != ATSPI_ROLE_APPLICATION) return {};
    if (name == "AXWindows") return children(accessible);
    if (name == "AXFocusedWindow" || name == "AXMainWindow") {
        if (auto window = wrap(activeWindow(accessible))) return window;
        return {};
    }
    if (name == "AXMenuBar") {
        if (auto bar = wrap(menuBarOf(accessible))) return bar;
        return {};
    }
    if (name == "AXFocusedUIElement") {
        GObjectPtr<AtspiAccessible> window(activeWindow(accessible));
        if (!window) return {};
        if (auto focused = wrap(focusedBelow(window.get()))) return focused;
        return {};
    }
    return {};
}

AXStatus AtspiAccessibility::setAttribute(const AXElement& element, std::string_view name,
                                          const AXWritableValue& value) {
    AtspiAccessible* accessible = accessibleOf(element);
    if (!accessible) return AXStatus::failure;
    if (name == "AXPosition" || name == "AXSize" || name == "AXMinimized") {
        // The window is found on the thread; the window manager's wait for
        // the move is the caller's.
        const auto window = thread_->call([&] { return workspaceWindow(workspace_, accessible); });
        if (!window) return AXStatus::attributeUnsupported;
        if (const auto* point = std::get_if<ScreenPoint>(&value); point && name == "AXPosition")
            return workspace_->moveResizeWindow(window->id, *point, std::nullopt)
                       ? AXStatus::success
                       : AXStatus::failure;
        if (const auto* size = std::get_if<AXSize>(&value); size && name == "AXSize")
            return workspace_->moveResizeWindow(window->id, std::nullopt,
                                                ScreenSize{size->width, size->height})
                       ? AXStatus::success
                       : AXStatus::failure;
        if (const auto* flag = std::get_if<bool>(&value); flag && name == "AXMinimized")
            return workspace_->setWindowMinimized(window->id, *flag) ? AXStatus::success
                                                                     : AXStatus::failure;
        return AXStatus::attributeUnsupported;
    }
    return thread_->call([&] { return setOnThread(accessible, name, value); });
}

AXStatus AtspiAccessibility::setOnThread(AtspiAccessible* accessible, std::string_view name,
                                         const AXWritableValue& value) {
    Error error;
    if (name == "AXValue" && roleOf(accessible) == ATSPI_ROLE_SCROLL_BAR) {
        const auto* fraction = std::get_if<double>(&value);
        return fraction ? setScrollFraction(accessible, *fraction) : AXStatus::attributeUnsupported;
    }
    if (name == "AXFocused") {
        const auto* on = std::get_if<bool>(&value);
        if (!on || !*on) return AXStatus::attributeUnsupported;
        GObjectPtr<AtspiComponent> component{atspi_accessible_get_component_iface(accessible)};
        if (!component) return AXStatus::attributeUnsupported;
        const bool done = atspi_component_grab_focus(component.get(), error.out());
        return done && !error ? AXStatus::success : AXStatus::failure;
    }
    if (name != "AXValue") return AXStatus::attributeUnsupported;
    if (const auto* number = std::get_if<double>(&value)) {
        GObjectPtr<AtspiValue> target{atspi_accessible_get_value_iface(accessible)};
        if (!target) return AXStatus::attributeUnsupported;
        const bool done = atspi_value_set_current_value(target.get(), *number, error.out());
        return done && !error ? AXStatus::success : AXStatus::failure;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        GObjectPtr<AtspiEditableText> target{atspi_accessible_get_editable_text_iface(accessible)};
        if (!target) return AXStatus::attributeUnsupported;
        const bool done =
            atspi_editable_text_set_text_contents(target.get(), text->c_str(), error.out());
        return done && !error ? AXStatus::success : AXStatus::failure;
    }
    return AXStatus::attributeUnsupported;
}

AXStatus AtspiAccessibility::performAction(const AXElement& element, std::string_view action) {
    if (const auto* button = dynamic_cast<const WindowButtonElement*>(element.get())) {
        if (!workspace_) return AXStatus::actionUnsupported;
        return pressWindowButton(*workspace_, *button, action);
    }
    AtspiAccessible* accessible = accessibleOf(element);
    if (!accessible) return AXStatus::failure;
    if (action == "AXRaise") {
        if (!workspace_) return AXStatus::actionUnsupported;
        const auto owner = thread_->call([&]() -> std::optional<guint> {
            Error error;
            const guint found = atspi_accessible_get_process_id(accessible, error.out());
            if (error || found == 0) return std::nullopt;
            return found;
        });
        if (!owner) return AXStatus::failure;
        return workspace_->activate(static_cast<std::int32_t>(*owner)) ? AXStatus::success
                                                                       : AXStatus::failure;
    }
    return thread_->call([&] {
        if (action == "AXPress" || action == "AXPick") {
            // A stopped application would take the press whenever it runs again,
            // long after the call timed out: only a running one is pressed.
            Error error;
            const guint owner = atspi_accessible_get_process_id(accessible, error.out());
            if (!error && !answers(static_cast<std::int32_t>(owner)))
                return AXStatus::cannotComplete;
            return doAction(accessible, pressAction);
        }
        if (action == "AXCancel") {
            // An open menu closes on Escape, as the user would close it.
            Error error;
            const bool sent =
                atspi_generate_keyboard_event(XK_Escape, nullptr, ATSPI_KEY_SYM, error.out());
            return sent && !error ? AXStatus::success : AXStatus::failure;
        }
        if (action == "AXIncrement" || action == "AXDecrement")
            return stepValue(accessible, action == "AXIncrement");
        return AXStatus::actionUnsupported;
    });
}

std::vector<std::string> AtspiAccessibility::actionNames(const AXElement& element) {
    return thread_->call([&]() -> std::vector<std::string> {
        std::vector<std::string> names;
        if (dynamic_cast<const WindowButtonElement*>(element.get())) {
            if (workspace_) names.emplace_back("AXPress");
            return names;
        }
        AtspiAccessible* accessible = accessibleOf(element);
        if (!accessible) return names;
        const AtspiRole role = roleOf(accessible);
        if (GObjectPtr<AtspiAction> action{atspi_accessible_get_action_iface(accessible)};
            action && pressAction(action.get()) >= 0)
            names.emplace_back("AXPress");
        if (GObjectPtr<AtspiValue> value{atspi_accessible_get_value_iface(accessible)}) {
            names.emplace_back("AXIncrement");
            names.emplace_back("AXDecrement");
        }
        if (role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU ||
            role == ATSPI_ROLE_MENU_ITEM)
            names.emplace_back("AXCancel");
        if (workspace_ && (role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW ||
                           role == ATSPI_ROLE_DIALOG || role == ATSPI_ROLE_ALERT))
            names.emplace_back("AXRaise");
        return names;
    });
}

AXElement AtspiAccessibility::elementAtPoint(const AXElement& application, ScreenPoint point,
                                             const std::optional<ScreenRect>& window) {
    return thread_->call([&]() -> AXElement {
        AtspiAccessible* app = accessibleOf(application);
        if (!app || !std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
        const gint x = static_cast<gint>(std::lround(point.x));
        const gint y = static_cast<gint>(std::lround(point.y));
        Error error;
        // The bus does not tell how windows are stacked. Of the showing
        // windows that hold the point, the first is taken, unless the window
        // server named the window there: then the largest lying within its
        // outer frame (the content within the decorations), which passes
        // over a window of the same application that lets the pointer
        // through and covers the screen.
        AXElement first;
        AXElement fitting;
        double fittingArea = -1;
        for (auto& candidate : children(app)) {
            AtspiAccessible* at = accessibleOf(candidate);
            if (!hasState(at, ATSPI_STATE_SHOWING)) continue;
            GObjectPtr<AtspiComponent> component{atspi_accessible_get_component_iface(at)};
            if (!component || !atspi_component_contains(component.get(), x, y,
                                                        ATSPI_COORD_TYPE_SCREEN, error.out()))
                continue;
            if (!first) first = candidate;
            if (!window) break;
            AtspiRect* extents =
                atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, error.out());
            if (!extents) continue;
            const ScreenRect frame{double(extents->x), double(extents->y), double(extents->width),
                                   double(extents->height)};
            g_free(extents);
            // A pixel of slack for frames the window manager rounds.
            const bool within = frame.x >= window->x - 1 && frame.y >= window->y - 1 &&
                                frame.maxX() <= window->maxX() + 1 &&
                                frame.maxY() <= window->maxY() + 1;
            if (within && frame.width * frame.height > fittingArea) {
                fitting = candidate;
                fittingArea = frame.width * frame.height;
            }
        }
        AXElement deepest = fitting ? fitting : first;
        if (!deepest) return nullptr;
        for (int level = 0; level < walkLimit; ++level) {
            GObjectPtr<AtspiComponent> here{
                atspi_accessible_get_component_iface(accessibleOf(deepest))};
            if (!here) break;
            AtspiAccessible* child = atspi_component_get_accessible_at_point(
                here.get(), x, y, ATSPI_COORD_TYPE_SCREEN, error.out());
            if (!child || child == accessibleOf(deepest)) {
                if (child) g_object_unref(child);
                break;
            }
            deepest = wrap(child);
        }
        return deepest;
    });
}

std::int32_t AtspiAccessibility::pid(const AXElement& element) {
    return thread_->call([&]() -> std::int32_t {
        AtspiAccessible* accessible = accessibleOf(element);
        if (!accessible) return 0;
        Error error;
        const guint owner = atspi_accessible_get_process_id(accessible, error.out());
        return error ? 0 : static_cast<std::int32_t>(owner);
    });
}

bool AtspiAccessibility::answers(std::int32_t pid) const {
    return processState(pid) != ProcessState::stopped;
}

bool AtspiAccessibility::sameElement(const AXElement& a, const AXElement& b) {
    // libatspi keeps one object per element of an application.
    const AtspiAccessible* first = accessibleOf(a);
    return first && first == accessibleOf(b);
}

}  // namespace qivra::platform
