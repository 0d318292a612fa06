#include "platform/linux/AtspiAccessibility.h"

#include <atspi/atspi.h>

#include <memory>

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

bool isActive(AtspiAccessible* window) {
    GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(window));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE);
}

}  // namespace

AtspiAccessibility::AtspiAccessibility() {
    // atspi_init answers 1 when an earlier call already set the library up.
    initialised_ = atspi_init() >= 0;
}

SeamStatus AtspiAccessibility::status() const {
    std::lock_guard lock(mutex_);
    if (!initialised_ || atspi_get_desktop_count() < 1)
        return {false, false,
                "No accessibility bus is running in this session: start the desktop's "
                "accessibility bus (at-spi2-core) and turn on assistive technologies in the "
                "desktop settings."};
    return {true, true, {}};
}

SeamStatus AtspiAccessibility::requestPermission() {
    SeamStatus current = status();
    if (!current.usable())
        current.message =
            "Linux has no accessibility permission to grant: start the desktop's accessibility "
            "bus (at-spi2-core) and turn on assistive technologies in the desktop settings, then "
            "try again.";
    return current;
}

std::optional<std::string> AtspiAccessibility::focusedWindowTitle(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    if (!initialised_ || pid < 1) return std::nullopt;
    GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return std::nullopt;
    Error error;
    const gint applications = atspi_accessible_get_child_count(desktop.get(), error.out());
    for (gint i = 0; i < applications; ++i) {
        GObjectPtr<AtspiAccessible> application(
            atspi_accessible_get_child_at_index(desktop.get(), i, error.out()));
        if (!application) continue;
        const guint owner = atspi_accessible_get_process_id(application.get(), error.out());
        if (error || owner != static_cast<guint>(pid)) continue;
        // Without a GLib main loop no change events reach the cache: read afresh.
        atspi_accessible_clear_cache(application.get());
        const gint windows = atspi_accessible_get_child_count(application.get(), error.out());
        for (gint w = 0; w < windows; ++w) {
            GObjectPtr<AtspiAccessible> window(
                atspi_accessible_get_child_at_index(application.get(), w, error.out()));
            if (!window || !isActive(window.get())) continue;
            gchar* name = atspi_accessible_get_name(window.get(), error.out());
            std::string title = name ? name : "";
            g_free(name);
            if (title.empty()) return std::nullopt;
            return title;
        }
    }
    return std::nullopt;
}

}  // namespace qivra::platform
