// Finding a control over the accessibility bus: the UI-element search for the
// last of 500 buttons of our controls application (tests/support/ControlsApp.cpp),
// against a plain libatspi depth-first walk reading each node's name, in the
// same run. Prints the median time of each, the elements visited and the
// accessibility calls per element. Runs under scripts/desktop-session.
#include <atspi/atspi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// Counts the calls the search makes of the seam (each at least one bus call).
class CountingAccessibility final : public platform::Accessibility {
public:
    explicit CountingAccessibility(platform::Accessibility& inner) : inner_(inner) {}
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
    platform::AXStatus setAttribute(const platform::AXElement& e, std::string_view name,
                                    const platform::AXWritableValue& v) override {
        return inner_.setAttribute(e, name, v);
    }
    platform::AXStatus performAction(const platform::AXElement& e, std::string_view a) override {
        return inner_.performAction(e, a);
    }
    platform::AXElement elementAtPoint(const platform::AXElement& a,
                                       platform::ScreenPoint p) override {
        return inner_.elementAtPoint(a, p);
    }
    std::int32_t pid(const platform::AXElement& e) override { return inner_.pid(e); }
    bool sameElement(const platform::AXElement& a, const platform::AXElement& b) override {
        return inner_.sameElement(a, b);
    }
    long calls = 0;

private:
    platform::Accessibility& inner_;
};

AtspiAccessible* applicationOf(pid_t pid) {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* found = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app) continue;
        if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
            found = app;
        else
            g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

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
    const std::string last = "Item " + std::to_string(buttons);
    const AnyCodableMap query{{"title", last}, {"role", "AXButton"}};
    for (int i = 0; i < 300 && !search.findElement(query); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!search.findElement(query)) {
        std::fprintf(stderr, "the controls never showed %s on the bus\n", last.c_str());
        return 1;
    }

    std::vector<double> searchTimes, plainTimes;
    long calls = 0;
    int visited = 0, plainVisited = 0;
    for (int round = 0; round < rounds; ++round) {
        counting.calls = 0;
        bool found = false;
        searchTimes.push_back(
            bench::secondsOf([&] { found = search.findElement(query) != nullptr; }));
        if (!found) return 1;
        calls = counting.calls;
        visited = search.visited();

        AtspiAccessible* app = applicationOf(controls.pid());
        atspi_accessible_set_cache_mask(
            app, static_cast<AtspiCache>(ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES));
        atspi_accessible_clear_cache(app);
        plainVisited = 0;
        plainTimes.push_back(bench::secondsOf([&] { found = plainWalk(app, last, plainVisited); }));
        g_object_unref(app);
        if (!found) return 1;
    }
    const double searchMedian = bench::median(searchTimes), plainMedian = bench::median(plainTimes);
    std::printf(
        "findElement \"%s\": %.1f ms median of %d, %d elements visited, %.1f seam calls "
        "per element\n",
        last.c_str(), searchMedian * 1e3, rounds, visited, static_cast<double>(calls) / visited);
    std::printf(
        "plain libatspi walk reading names: %.1f ms median, %d nodes, 3 bus calls per "
        "node (name, child count, child)\n",
        plainMedian * 1e3, plainVisited);
    std::printf("ratio: %.2fx (goal: within 2x)\n", searchMedian / plainMedian);
    return 0;
}
