#pragma once

#include <atspi/atspi.h>

#include <string>
#include <vector>

namespace qivra::testing {

// The texts the accessibility bus broadcasts as inserted into or removed
// from a text ("object:text-changed" events), as any client listening there
// hears them. Make it before the application starts, so the application
// knows from the start that someone listens. Main thread of the test only.
class AtspiTextChanges {
public:
    AtspiTextChanges() {
        atspi_init();
        listener = atspi_event_listener_new(
            [](AtspiEvent* event, void* heard) {
                if (G_VALUE_HOLDS_STRING(&event->any_data))
                    static_cast<std::vector<std::string>*>(heard)->emplace_back(
                        g_value_get_string(&event->any_data));
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            &texts, nullptr);
        atspi_event_listener_register(listener, "object:text-changed", nullptr);
    }
    ~AtspiTextChanges() {
        atspi_event_listener_deregister(listener, "object:text-changed", nullptr);
        g_object_unref(listener);
    }
    AtspiTextChanges(const AtspiTextChanges&) = delete;
    AtspiTextChanges& operator=(const AtspiTextChanges&) = delete;

    // Every text heard so far, the events that have come in read first.
    const std::vector<std::string>& heard() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return texts;
    }
    void forget() {
        heard();
        texts.clear();
    }

private:
    AtspiEventListener* listener = nullptr;
    std::vector<std::string> texts;
};

}  // namespace qivra::testing
