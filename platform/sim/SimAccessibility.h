#pragma once

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <tuple>
#include <vector>

#include "platform/accessibility/Accessibility.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Scriptable accessibility: a trust flag, focused-window titles per pid and
// element trees per pid read from a JSON fixture. Counts the trust queries,
// permission requests and attribute reads it gets, and logs every action,
// write and click. Remembers every attribute it was read for, as it was
// read last: a cached read answers that, however the tree changed since
// (elements that appeared, values written), and counts no read. A
// read-ahead remembers every attribute of every element below its root at
// once (breadth first, up to its limits; a cycle is read once), and until the
// next one of the application, cached reads of those elements come from it
// alone: what it did not hold is absent.

//
// Fixture ("accessibility" of a desktop fixture, see fromFixture):
//   {"trusted": true,
//    "applications": [{"pid": 101, "focusedWindow": "main", "focused": "find",
//                      "windows": [NODE…], "menuBar": NODE}]}
// NODE: {"id": "save", "role": "AXButton", "subrole": …, "title": …,
//        "description": …, "identifier": …, "value": number|text|bool,
//        "min": 0, "max": 1, "frame": [x, y, width, height],
//        "attributes": {"AXHelp": text|number|bool, …},
//        "elements": {"AXVerticalScrollBar": "bar-id", …}   element attributes,
//        "elementLists": {"AXSelectedChildren": ["id", …], …}   element-list ones,
//        "fillsWhenOpened": true   a menu whose items are there only while
//                                  it or the item it hangs under is open,
//        "titleElement": "label-id", "hidden": false,
//        "takesPointer": false   a window clicks pass through (an overlay),
//        "refuses": ["AXValue", "AXPress", …]   writes and actions refused,
//        "unreadable": ["AXValue", …]          reads that fail,
//        "step": 0.1       "AXIncrement"/"AXDecrement" move the value by it,
//        "followsClick": true   a click on its frame sets it by the fraction,
//        "appearsAfter": 1.5    seconds after the fixture was read,
//        "copies": 3            the node stands three times,
//        "children": [NODE… or {"ref": "id"}]}   (a ref may close a cycle)
// Applications are listed front to back; an element at a point is looked
// for in that order, later children lying above earlier ones.
//
// Behaviours: "AXPress" on a check box or switch turns it over, on a radio
// button selects it and clears its sibling radios, on anything else counts a
// press and opens what it holds; "AXRaise" is logged; "AXCancel" closes
// what a press opened; writing "AXPosition" or "AXSize" moves or sizes a
// node's frame, "AXMinimized" sets that attribute; a click (clickAt) on an element acts as a
// press, focuses a text-like element and moves a slider that follows clicks.
// Writing "AXFocused" true makes the element the focused one.
class SimAccessibility final : public Accessibility {
public:
    // Tree nodes and reads at most one fixture may hold.
    static constexpr std::size_t maxNodes = 200000;
    static constexpr std::size_t maxDepth = 256;

    // `clock` dates "appearsAfter"; without one every element is there.
    explicit SimAccessibility(const Clock* clock = nullptr);
    // Throws std::invalid_argument on a fixture it cannot read.
    static std::unique_ptr<SimAccessibility> fromFixture(const nlohmann::json& fixture,
                                                         const Clock* clock = nullptr);

    SeamStatus status() const override;
    // Records the request; the trust flag stays as the test set it.
    SeamStatus requestPermission() override;
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override;
    AXElement applicationElement(std::int32_t pid) override;
    AXValue attribute(const AXElement& element, std::string_view name) override;
    AXValue cachedAttribute(const AXElement& element, std::string_view name) override;
    bool readAhead(const AXElement& root, int maxElements, int maxDepth) override;
    AXStatus setAttribute(const AXElement& element, std::string_view name,
                          const AXWritableValue& value) override;
    AXStatus performAction(const AXElement& element, std::string_view action) override;
    std::vector<std::string> actionNames(const AXElement& element) override;
    // The topmost simulated window holding the point is taken (the last
    // listed lies on top), whether or not it takes the pointer, as the
    // accessibility bus cannot tell; with `window`, the topmost lying within
    // that frame.
    AXElement elementAtPoint(const AXElement& application, ScreenPoint point,
                             const std::optional<ScreenRect>& window) override;
    std::int32_t pid(const AXElement& element) override;
    bool sameElement(const AXElement& a, const AXElement& b) override;

    // Test drivers. A nullopt title removes the focused window.
    void setTrusted(bool trusted);
    void setFocusedWindowTitle(std::int32_t pid, std::optional<std::string> title);
    // A click of the user's mouse at `point` (a simulated pointer forwards its
    // presses here): it reaches the topmost window there that takes the
    // pointer.
    void clickAt(ScreenPoint point);
    // A read-ahead that fails (an application without a bulk read, or one
    // that does not answer).
    void setReadAheadFails(bool fails);
    // Renames the first node with `id` (its "AXTitle").
    void setTitle(const std::string& id, std::string title);
    // Read-aheads done, and the elements the last one read.
    int readAheads() const;
    int readAheadElements() const;
    int trustQueries() const;
    int permissionRequests() const;
    // Attribute reads that went to the tree (not those answered from memory).
    int attributeReads() const;
    // The current value of the first node with `id`; monostate when none.
    AXValue value(const std::string& id) const;
    // "AXPress save", "set AXValue field", "click save", … in order.
    std::vector<std::string> log() const;
    // Presses and clicks the node `id` took.
    int presses(const std::string& id) const;
    // From now on counts the calls that reach an application or element on
    // `main`'s main thread, which must never wait on another application.
    void watchMainThread(const MainQueue* main);
    int mainThreadCalls() const;

private:
    using Scalar = std::variant<std::monostate, std::string, double, bool>;
    struct Node {
        std::int32_t pid = 0;
        int parent = -1;
        std::vector<int> children;
        std::string id, role, subrole, title, description, identifier, titleElement;
        Scalar value;
        std::optional<double> min, max, step;
        std::optional<std::array<double, 4>> frame;
        std::map<std::string, Scalar, std::less<>> attributes;
        std::map<std::string, std::string, std::less<>> elements;
        std::map<std::string, std::vector<std::string>, std::less<>> elementLists;
        std::vector<std::string> refuses, unreadable;
        bool hidden = false;
        bool followsClick = false;
        bool takesPointer = true;
        bool fillsWhenOpened = false;
        bool open = false;  // pressed, not cancelled since
        double appearsAfter = 0;
        int presses = 0;
    };
    struct Application {
        std::int32_t pid = 0;
        std::vector<int> windows;
        std::string focusedWindow, focused;
        int menuBar = -1;
    };
    struct Reader;

    AXElement handle(std::int32_t pid, int node) const;
    bool present(int node) const;
    int nodeOf(const AXElement& element) const;
    void countMainThreadCall() const;
    const Application* application(std::int32_t pid) const;
    int find(std::string_view id) const;
    int windowOf(int node) const;
    int focusedWindow(const Application& application) const;
    AXValue read(std::int32_t pid, int node, std::string_view name) const;
    AXValue readAndRemember(const AXElement& element, std::string_view name);
    AXStatus press(int node, const char* how);
    int deepestAt(int node, ScreenPoint point) const;

    const Clock* clock_;
    TimePoint loaded_{};
    mutable std::mutex mutex_;
    bool trusted_ = true;
    mutable int trustQueries_ = 0;
    int permissionRequests_ = 0;
    mutable int reads_ = 0;
    std::atomic<const MainQueue*> main_ = nullptr;
    mutable std::atomic<int> mainThreadCalls_ = 0;
    std::map<std::int32_t, std::string> titles_;
    std::vector<Node> nodes_;
    std::vector<Application> applications_;
    std::vector<std::string> log_;
    // Last reads, by pid, node (-1 the application) and attribute.
    std::map<std::tuple<std::int32_t, int, std::string>, AXValue> remembered_;
    // Elements the last read-ahead of their application read, by pid and node.
    std::set<std::pair<std::int32_t, int>> readAheadNodes_;
    bool readAheadFails_ = false;
    int readAheads_ = 0;
    int readAheadElements_ = 0;
};

}  // namespace qivra::platform
