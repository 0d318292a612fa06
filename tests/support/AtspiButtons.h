#pragma once

#include <atspi/atspi.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace qivra::testing {

// Where a screen reader finds a push button named `name` in the windows of
// the application with `pid`, in screen coordinates: its centre. Nothing
// when the application or the button is not (yet) on the accessibility bus.
class AtspiButtons {
public:
    struct Point {
        int x, y;
    };

    AtspiButtons() { atspi_init(); }

    std::optional<Point> centreOf(pid_t pid, const std::string& name) const {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        std::optional<Point> found;
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < apps && !found; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app == nullptr) continue;
            if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
                found = search(app, name, 0);
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return found;
    }

private:
    static std::optional<Point> search(AtspiAccessible* node, const std::string& name, int depth) {
        if (depth > 20) return std::nullopt;
        if (atspi_accessible_get_role(node, nullptr) == ATSPI_ROLE_PUSH_BUTTON) {
            gchar* text = atspi_accessible_get_name(node, nullptr);
            const bool match = text != nullptr && name == text;
            g_free(text);
            if (match) return centre(node);
        }
        std::optional<Point> found;
        const int children = atspi_accessible_get_child_count(node, nullptr);
        for (int i = 0; i < children && !found; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
            if (child == nullptr) continue;
            found = search(child, name, depth + 1);
            g_object_unref(child);
        }
        return found;
    }

    static std::optional<Point> centre(AtspiAccessible* button) {
        AtspiComponent* component = atspi_accessible_get_component_iface(button);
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
