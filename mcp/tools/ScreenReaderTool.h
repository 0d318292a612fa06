#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mcp/ToolResults.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/time/Sleeper.h"
#include "platform/workspace/Workspace.h"

namespace qivra::mcp {

// What find_element, click_element and wait_until look for: every given
// criterion must hold (role exactly; title and value as parts, ignoring case).
struct ElementCriteria {
    std::optional<std::string> role, title, value;

    bool empty() const { return !role && !title && !value; }
    // "role=…, title~…, value~…" for the criteria given.
    std::string described() const;
};

// What a search found: the match entries and their elements, in one order.
struct ElementMatches {
    nlohmann::json entries = nlohmann::json::array();
    platform::AXElementList elements;
};

// One call's walk of another application's tree: how many elements it may
// still read, the elements above the current one (one met again there is a
// cycle and is read as a leaf) and what it reads with.
struct ElementWalk {
    std::size_t budget;
    platform::AXElementList path;
    platform::Accessibility& reads;
};

// read_screen, find_element, click_element and click_menu over the
// accessibility interface. No state between calls; any thread.
//
// Walks are bounded whatever the arguments: at most `maxLevels` levels and
// `walkBudget` elements read per call, and an element met again below
// itself is a leaf. Before a walk the backend reads the application's tree
// ahead where it can (a few round trips instead of several per element), and
// the walk reads what that found, as current as a walk's own reads would be. A password field (see
// platform::isSecureElement) never has its value read: it shows "••••" with "redacted": true.
class ScreenReaderTool {
public:
    static constexpr int maxLevels = 64;
    static constexpr std::size_t walkBudget = 20000;
    static constexpr int searchDepth = 10;

    struct Setup {
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::Sleeper& sleeper;
    };
    explicit ScreenReaderTool(Setup setup) : seams_(setup) {}

    ToolResult readScreen(const ToolArguments& arguments);
    ToolResult findElement(const ToolArguments& arguments);
    ToolResult clickElement(const ToolArguments& arguments);
    ToolResult clickMenu(const ToolArguments& arguments);

    // The named application (exact name, then ignoring case, then a part of
    // its bundle identifier), else the frontmost; throws std::runtime_error
    // with the tools' message when there is none.
    platform::RunningApplication resolveApplication(const std::optional<std::string>& name) const;
    // Match entries of the elements below `root` (itself included) down to
    // `maxDepth` levels, at most 100, depth first.
    ElementMatches searchElements(const platform::AXElement& root, const ElementCriteria& criteria,
                                  int maxDepth = searchDepth);
    platform::Accessibility& accessibility() const { return seams_.accessibility; }

private:
    nlohmann::json buildNode(const platform::AXElement& element, int depth, int maxDepth,
                             int maxChildren, ElementWalk& walk);
    void collectFlat(const platform::AXElement& element, int depth, int maxDepth,
                     const std::optional<std::string>& roleFilter, nlohmann::json& entries,
                     ElementWalk& walk);
    void search(const platform::AXElement& element, const ElementCriteria& criteria, int depth,
                int maxDepth, ElementMatches& matches, ElementWalk& walk);
    // `cached` where the backend read the tree below `root` ahead, else the
    // backend's fresh reads.
    platform::Accessibility& walkReads(const platform::AXElement& root, int maxDepth,
                                       platform::Accessibility& cached);

    Setup seams_;
};

// The names of the running regular applications, in order, joined by ", ".
std::string regularApplicationNames(const platform::Workspace& workspace);
// The three-pass lookup of the screen and window tools.
std::optional<platform::RunningApplication> findRunningApplication(
    const platform::Workspace& workspace, std::string_view name);

}  // namespace qivra::mcp
