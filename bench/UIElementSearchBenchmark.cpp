// Finding a control over the accessibility bus: the UI-element search for the
// last of 500 buttons of our controls application (tests/support/ControlsApp.cpp),
// against a plain libatspi depth-first walk reading each node's name, in the
// same run. Prints the median time of each, the elements visited, the seam
// calls and the bus calls per element, for the first search (nothing
// remembered yet) and the median of the later ones. Runs under
// scripts/desktop-session.
#include <atspi/atspi.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/AtspiApplication.h"
#include "bench/Timing.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/sim/SimWorkspace.h"
#include "plugins/apps-windows-ui/ui-elements/ElementSearch.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qivra;

constexpr int buttons = 500;
constexpr int rounds = 7;

// D-Bus method calls this process sent: libatspi's calls into libdbus are
// caught here on their way (the program's definitions come before the
// library's); a call libdbus makes of itself on the way counts no more.
long busCalls = 0;
thread_local bool sending = false;

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <class Send>
auto counted(DBusMessage* message, Send&& send) {
    const bool outermost = !sending;
    if (outermost && dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) ++busCalls;
    sending = true;
    auto result = send();
    if (outermost) sending = false;
    return result;
}

// Counts the calls the search makes of the seam (each at least one bus call).
// `remembering` false turns every cached read into a fresh one: the search
// as it would be without the backend's memory.
class CountingAccessibility final : public platform::Accessibility {
public:
    explicit CountingAccessibility(platform::Accessibility& inner, bool remembering = true)
        : inner_(inner), remembering_(remembering) {}
    platform::SeamStatus status() const override { return inner_.status(); }
    platform::SeamStatus requestPermission() override { return inner_.requestPermission(); }
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override {
        return inner_.focusedWindowTitle(pid);
    }
    platform::AXElement applicationElement(std::int32_t pid) override {
        ++calls;
        return inner_.applicationElement(pid);
    }
    platform::AXValue attribute(const platform::AXElement& e, std::string_view name) override {
        ++calls;
        return inner_.attribute(e, name);
    }
    platform::AXValue cachedAttribute(const platform::AXElement& e,
                                      std::string_view name) override {
        ++calls;
        return remembering_ ? inner_.cachedAttribute(e, name) : inner_.attribute(e, name);
    }
    bool readAhead(const platform::AXElement& root, int maxElements, int maxDepth) override {
        ++calls;
        return remembering_ && inner_.readAhead(root, maxElements, maxDepth);
    }
    platform::AXStatus setAttribute(const platform::AXElement& e, std::string_view name,
                                    const platform::AXWritableValue& v) override {
        return inner_.setAttribute(e, name, v);
    }
    platform::AXStatus performAction(const platform::AXElement& e, std::string_view a) override {
        return inner_.performAction(e, a);
    }
    std::vector<std::string> actionNames(const platform::AXElement& e) override {
        return inner_.actionNames(e);
    }
    platform::AXElement elementAtPoint(const platform::AXElement& a, platform::ScreenPoint p,
                                       const std::optional<platform::ScreenRect>& w) override {
        return inner_.elementAtPoint(a, p, w);
    }
    std::int32_t pid(const platform::AXElement& e) override { return inner_.pid(e); }
    bool sameElement(const platform::AXElement& a, const platform::AXElement& b) override {
        return inner_.sameElement(a, b);
    }
    long calls = 0;

private:
    platform::Accessibility& inner_;
    bool remembering_;
};

// The plain walk: depth-first, reading each node's name; the nodes visited
// until `name` is met.
bool plainWalk(AtspiAccessible* node, const std::string& name, int& visited) {
    ++visited;
    gchar* text = atspi_accessible_get_name(node, nullptr);
    const bool match = text && name == text;
    g_free(text);
    if (match) return true;
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        if (!child) continue;
        const bool found = plainWalk(child, name, visited);
        g_object_unref(child);
        if (found) return true;
    }
    return false;
}

}  // namespace

extern "C" {
dbus_bool_t dbus_connection_send_with_reply(DBusConnection* connection, DBusMessage* message,
                                            DBusPendingCall** pending, int timeout) {
    using Send = dbus_bool_t (*)(DBusConnection*, DBusMessage*, DBusPendingCall**, int);
    static const auto send = real<Send>("dbus_connection_send_with_reply");
    return counted(message, [&] { return send(connection, message, pending, timeout); });
}

DBusMessage* dbus_connection_send_with_reply_and_block(DBusConnection* connection,
                                                       DBusMessage* message, int timeout,
                                                       DBusError* error) {
    using Send = DBusMessage* (*)(DBusConnection*, DBusMessage*, int, DBusError*);
    static const auto send = real<Send>("dbus_connection_send_with_reply_and_block");
    return counted(message, [&] { return send(connection, message, timeout, error); });
}
}

int main() {
    testing::TempFolder folder;
    testing::AccessibilityBus bus(10);
    if (!bus.ready()) {
        std::fprintf(stderr, "the accessibility bus did not start\n");
        return 1;
    }
    testing::ChildProcess controls(
        {QIVRA_TEST_CONTROLS, (folder / "state.json").string(), std::to_string(buttons)},
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb"});
    platform::AtspiAccessibility atspi;
    CountingAccessibility counting(atspi);
    const auto workspace = platform::SimWorkspace::fromFixture(
        {{"front", controls.pid()},
         {"apps",
          {{{"pid", controls.pid()}, {"id", "qivra-test-controls"}, {"name", "Controls"}}}}});
    plugins::FrontApplicationRecord record;
    plugins::ElementSearch search(counting, *workspace, record);
    CountingAccessibility forgetting(atspi, false);
    plugins::ElementSearch freshSearch(forgetting, *workspace, record);
    const std::string last = "Item " + std::to_string(buttons);
    const AnyCodableMap query{{"title", last}, {"role", "AXButton"}};
    // Waits with plain walks, so that the first search finds nothing remembered.
    const auto shown = [&] {
        AtspiAccessible* app = bench::applicationOf(controls.pid());
        if (!app) return false;
        int nodes = 0;
        const bool found = plainWalk(app, last, nodes);
        g_object_unref(app);
        return found;
    };
    for (int i = 0; i < 300 && !shown(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    busCalls = 0;
    bool found = false;
    const double first = bench::secondsOf([&] { found = search.findElement(query) != nullptr; });
    const long firstBus = busCalls;
    if (!found) {
        std::fprintf(stderr, "the controls never showed %s on the bus\n", last.c_str());
        return 1;
    }

    std::vector<double> searchTimes, plainTimes, freshTimes;
    long calls = 0, searchBus = 0, plainBus = 0, freshBus = 0;
    int visited = search.visited(), plainVisited = 0;
    for (int round = 0; round < rounds; ++round) {
        counting.calls = 0;
        busCalls = 0;
        searchTimes.push_back(
            bench::secondsOf([&] { found = search.findElement(query) != nullptr; }));
        if (!found) return 1;
        searchBus = busCalls;
        calls = counting.calls;
        visited = search.visited();

        busCalls = 0;
        freshTimes.push_back(
            bench::secondsOf([&] { found = freshSearch.findElement(query) != nullptr; }));
        if (!found) return 1;
        freshBus = busCalls;

        AtspiAccessible* app = bench::applicationOf(controls.pid());
        atspi_accessible_set_cache_mask(
            app, static_cast<AtspiCache>(ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES));
        atspi_accessible_clear_cache(app);
        plainVisited = 0;
        busCalls = 0;
        plainTimes.push_back(bench::secondsOf([&] { found = plainWalk(app, last, plainVisited); }));
        plainBus = busCalls;
        g_object_unref(app);
        if (!found) return 1;
    }
    const double searchMedian = bench::median(searchTimes), plainMedian = bench::median(plainTimes),
                 freshMedian = bench::median(freshTimes);
    std::printf(
        "findElement \"%s\": %.1f ms median of %d, %d elements visited, %.1f seam calls "
        "and %.1f bus calls per element\n",
        last.c_str(), searchMedian * 1e3, rounds, visited, static_cast<double>(calls) / visited,
        static_cast<double>(searchBus) / visited);
    std::printf("first findElement, nothing remembered: %.1f ms, %.1f bus calls per element\n",
                first * 1e3, static_cast<double>(firstBus) / visited);
    std::printf(
        "findElement reading everything afresh: %.1f ms median, %.1f bus calls per element\n",
        freshMedian * 1e3, static_cast<double>(freshBus) / freshSearch.visited());
    std::printf(
        "plain libatspi walk reading names: %.1f ms median, %d nodes, %.1f bus calls per "
        "node\n",
        plainMedian * 1e3, plainVisited, static_cast<double>(plainBus) / plainVisited);
    std::printf("ratio: %.2fx (goal: within 2x); first search %.2fx; afresh %.2fx\n",
                searchMedian / plainMedian, first / plainMedian, freshMedian / plainMedian);
    return 0;
}
