#pragma once

#include <atspi/atspi.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace qivra::testing {

// What a screen reader finds in the windows of the application with `pid`:
// elements by role and name, their centre in screen coordinates. Nothing
// when the application or the element is not (yet) on the accessibility
// bus, or not shown.
class AtspiButtons {
public:
    struct Point {
        int x, y;
    };

    AtspiButtons() { atspi_init(); }

    // A push button named `name`.
    std::optional<Point> centreOf(pid_t pid, const std::string& name) const {
        return centreOf(pid, name, ATSPI_ROLE_PUSH_BUTTON);
    }
    // An element named `name`, of `role` when one is given.
    std::optional<Point> centreOf(pid_t pid, const std::string& name,
                                  std::optional<AtspiRole> role) const {
        std::optional<Point> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (text != name || (role && atspi_accessible_get_role(node, nullptr) != *role))
                return false;
            found = centre(node);
            return found.has_value();
        });
        return found;
    }
    // The name of the first shown element whose name starts with `prefix`.
    std::optional<std::string> nameStartingWith(pid_t pid, const std::string& prefix) const {
        std::optional<std::string> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (text.rfind(prefix, 0) != 0 || !centre(node)) return false;
            found = text;
            return true;
        });
        return found;
    }

    // Whether the shown element named `name` of `role` is in `state`
    // (ATSPI_STATE_FOCUSED: it has the keyboard focus).
    bool hasState(pid_t pid, const std::string& name, AtspiRole role, AtspiStateType state) const {
        bool found = false;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (text != name || atspi_accessible_get_role(node, nullptr) != role) return false;
            AtspiStateSet* states = atspi_accessible_get_state_set(node);
            found = states != nullptr && atspi_state_set_contains(states, state);
            if (states != nullptr) g_object_unref(states);
            return true;
        });
        return found;
    }

private:
    using Visitor = std::function<bool(AtspiAccessible*, const std::string& name)>;

    static void visit(pid_t pid, const Visitor& visitor) {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        bool done = false;
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < apps && !done; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app == nullptr) continue;
            if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
                done = search(app, visitor, 0);
            g_object_unref(app);
        }
        g_object_unref(desktop);
    }

    static bool search(AtspiAccessible* node, const Visitor& visitor, int depth) {
        if (depth > 30) return false;
        gchar* text = atspi_accessible_get_name(node, nullptr);
        const std::string name = text != nullptr ? text : "";
        g_free(text);
        if (!name.empty() && visitor(node, name)) return true;
        const int children = atspi_accessible_get_child_count(node, nullptr);
        for (int i = 0; i < children; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
            if (child == nullptr) continue;
            const bool done = search(child, visitor, depth + 1);
            g_object_unref(child);
            if (done) return true;
        }
        return false;
    }

    static std::optional<Point> centre(AtspiAccessible* element) {
        AtspiComponent* component = atspi_accessible_get_component_iface(element);
        if (component == nullptr) return std::nullopt;
        AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        g_object_unref(component);
        if (rect == nullptr) return std::nullopt;
        const bool shown = rect->width > 0 && rect->height > 0;
        const Point point{rect->x + rect->width / 2, rect->y + rect->height / 2};
        g_free(rect);
        return shown ? std::optional(point) : std::nullopt;
    }
};

}  // namespace qivra::testing
