#pragma once

#include <atspi/atspi.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    struct Rect {
        int x, y, width, height;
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
    // The centre of the element named `name` (of `role` when one is given)
    // once it has kept its place across several frames of its window, so a
    // click lands on it rather than where a window being placed, a sheet
    // growing or a page gliding after a wheel turn had it (a click on a
    // gliding page only stops it); nothing when it does not settle within
    // `seconds`. A glide moves the page on every frame, and even its slow
    // end moves it by pixels over `settleSpan`: reads that agree over that
    // span, from the end of the first to the start of the last, saw it at
    // rest. Two reads a moment apart can fall within one frame.
    std::optional<Point> settledCentreOf(pid_t pid, const std::string& name,
                                         std::optional<AtspiRole> role, int seconds = 20) const {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        std::optional<Point> held;
        Clock::time_point heldSince;
        for (auto readStart = Clock::now(); readStart < deadline; readStart = Clock::now()) {
            const auto now = centreOf(pid, name, role);
            if (now && held && now->x == held->x && now->y == held->y) {
                if (readStart - heldSince >= settleSpan) return now;
            } else {
                held = now;
                heldSince = Clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }
    // Six frames of a 60 Hz window.
    static constexpr std::chrono::milliseconds settleSpan{100};
    // The text held by the shown element named `name` (of `role` when one
    // is given): a field's contents, say.
    std::optional<std::string> textOf(pid_t pid, const std::string& name,
                                      std::optional<AtspiRole> role) const {
        std::optional<std::string> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (!matches(node, text, name, role)) return false;
            AtspiText* contents = atspi_accessible_get_text_iface(node);
            if (contents == nullptr) return false;
            const int count = atspi_text_get_character_count(contents, nullptr);
            gchar* read = atspi_text_get_text(contents, 0, count, nullptr);
            g_object_unref(contents);
            if (read == nullptr) return false;
            found = read;
            g_free(read);
            return true;
        });
        return found;
    }
    // Whether the shown element named `name` (of `role` when one is given)
    // is in `state` (focused, checked…).
    bool hasState(pid_t pid, const std::string& name, std::optional<AtspiRole> role,
                  AtspiStateType state) const {
        bool in = false;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (!matches(node, text, name, role)) return false;
            AtspiStateSet* states = atspi_accessible_get_state_set(node);
            in = states != nullptr && atspi_state_set_contains(states, state);
            if (states != nullptr) g_object_unref(states);
            return true;
        });
        return in;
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

    // Does what a screen reader's "Press" does to the shown element named
    // `name` (of `role` when one is given): its press action, as Orca's
    // activate key. False when no such element offers one.
    bool press(pid_t pid, const std::string& name, std::optional<AtspiRole> role) const {
        bool pressed = false;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (!matches(node, text, name, role)) return false;
            AtspiAction* actions = atspi_accessible_get_action_iface(node);
            if (actions == nullptr) return false;
            const int count = atspi_action_get_n_actions(actions, nullptr);
            for (int i = 0; i < count && !pressed; ++i) {
                gchar* action = atspi_action_get_action_name(actions, i, nullptr);
                const bool isPress = action != nullptr && g_ascii_strcasecmp(action, "press") == 0;
                g_free(action);
                pressed = isPress && atspi_action_do_action(actions, i, nullptr);
            }
            g_object_unref(actions);
            return pressed;
        });
        return pressed;
    }

    // The screen extents of the shown element named `name` (of `role` when
    // one is given).
    std::optional<Rect> frameOf(pid_t pid, const std::string& name,
                                std::optional<AtspiRole> role) const {
        std::optional<Rect> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (!matches(node, text, name, role)) return false;
            AtspiComponent* component = atspi_accessible_get_component_iface(node);
            if (component == nullptr) return false;
            AtspiRect* rect =
                atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
            g_object_unref(component);
            if (rect == nullptr) return false;
            found = Rect{rect->x, rect->y, rect->width, rect->height};
            g_free(rect);
            return true;
        });
        return found;
    }

    // The names of the elements inside the shown element named `name` of
    // `role`, in the order a screen reader walks them; nothing while no
    // such element shows.
    std::optional<std::vector<std::string>> namesWithin(pid_t pid, const std::string& name,
                                                        AtspiRole role) const {
        std::optional<std::vector<std::string>> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (!matches(node, text, name, role)) return false;
            found.emplace();
            search(
                node,
                [&](AtspiAccessible* inner, const std::string& innerName) {
                    if (inner != node) found->push_back(innerName);
                    return false;
                },
                0);
            return true;
        });
        return found;
    }

    // Whether the first window of the application is the active one.
    bool firstWindowActive(pid_t pid) const {
        bool active = false;
        AtspiAccessible* desktop = atspi_get_desktop(0);
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < apps && !active; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app == nullptr) continue;
            if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
                if (AtspiAccessible* window =
                        atspi_accessible_get_child_at_index(app, 0, nullptr)) {
                    AtspiStateSet* states = atspi_accessible_get_state_set(window);
                    active = atspi_state_set_contains(states, ATSPI_STATE_ACTIVE);
                    g_object_unref(states);
                    g_object_unref(window);
                }
            }
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return active;
    }

    // The text of the shown text field named `name`, once it has the
    // keyboard focus; nothing before.
    std::optional<std::string> focusedText(pid_t pid, const std::string& name) const {
        std::optional<std::string> found;
        visit(pid, [&](AtspiAccessible* node, const std::string& text) {
            if (text != name || !centre(node)) return false;
            AtspiStateSet* states = atspi_accessible_get_state_set(node);
            const bool focused = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
            if (states) g_object_unref(states);
            AtspiText* field = atspi_accessible_get_text_iface(node);
            if (focused && field) {
                gchar* content = atspi_text_get_text(field, 0, -1, nullptr);
                found = content ? content : "";
                g_free(content);
            }
            if (field) g_object_unref(field);
            return true;
        });
        return found;
    }

    // Where the application shows `needle` to a screen reader: the roles
    // of its elements whose name, description or text holds it, named or not.
    std::vector<std::string> elementsHolding(pid_t pid, const std::string& needle) const {
        std::vector<std::string> found;
        const std::function<void(AtspiAccessible*, int)> walk = [&](AtspiAccessible* node,
                                                                    int depth) {
            if (depth > 30) return;
            std::string said;
            for (gchar* text : {atspi_accessible_get_name(node, nullptr),
                                atspi_accessible_get_description(node, nullptr)}) {
                said += text != nullptr ? text : "";
                said += '\n';
                g_free(text);
            }
            if (AtspiText* contents = atspi_accessible_get_text_iface(node)) {
                gchar* text = atspi_text_get_text(contents, 0, -1, nullptr);
                said += text != nullptr ? text : "";
                g_free(text);
                g_object_unref(contents);
            }
            if (said.find(needle) != std::string::npos) {
                gchar* role = atspi_accessible_get_role_name(node, nullptr);
                found.emplace_back(role != nullptr ? role : "?");
                g_free(role);
            }
            const int children = atspi_accessible_get_child_count(node, nullptr);
            for (int i = 0; i < children; ++i) {
                if (AtspiAccessible* child =
                        atspi_accessible_get_child_at_index(node, i, nullptr)) {
                    walk(child, depth + 1);
                    g_object_unref(child);
                }
            }
        };
        AtspiAccessible* desktop = atspi_get_desktop(0);
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < apps; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app == nullptr) continue;
            if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
                walk(app, 0);
            g_object_unref(app);
        }
        g_object_unref(desktop);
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

    static bool matches(AtspiAccessible* node, const std::string& text, const std::string& name,
                        std::optional<AtspiRole> role) {
        return text == name && (!role || atspi_accessible_get_role(node, nullptr) == *role) &&
               centre(node).has_value();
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
