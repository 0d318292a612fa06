#include "mcp/tools/BlockerTool.h"

#include <algorithm>
#include <array>

#include "mcp/tools/WindowManagerTool.h"
#include "models/text/LocalizedContains.h"

namespace qivra::mcp {

namespace {

// The processes of the other system's blocking dialogs; kept so an agent's
// expectations hold, though no Linux process bears these names.
constexpr std::array<std::string_view, 10> blockerOwnerNames = {"UserNotificationCenter",
                                                                "NotificationCenter",
                                                                "ReportCrash",
                                                                "Problem Reporter",
                                                                "ProblemReporter",
                                                                "loginwindow",
                                                                "SecurityAgent",
                                                                "CoreAuthUI",
                                                                "coreautha",
                                                                "tccd"};
constexpr std::array<std::string_view, 5> blockerTitlePhrases = {
    "problem report", "not responding", "would like to", "accessibility", "screen recording"};
constexpr int maxButtonDepth = 12;

bool hasBlockerOwner(const platform::ServerWindow& window) {
    const std::string owner = window.owner.value_or("");
    return std::any_of(
        blockerOwnerNames.begin(), blockerOwnerNames.end(),
        [&](std::string_view name) { return localizedCaseInsensitiveContains(owner, name); });
}

bool hasBlockerTitle(const platform::ServerWindow& window) {
    const std::string title = window.title.value_or("");
    return std::any_of(
        blockerTitlePhrases.begin(), blockerTitlePhrases.end(),
        [&](std::string_view phrase) { return localizedCaseInsensitiveContains(title, phrase); });
}

nlohmann::json blockerEntry(const platform::ServerWindow& window) {
    auto entry = windowRow(window);
    entry["layer"] = window.layer;
    return entry;
}

}  // namespace

ToolResult BlockerTool::getFrontmostBlocker(const ToolArguments&) {
    const auto windows = seams_.windows.onScreenWindows();
    if (!windows) return toolErrorResult("Failed to enumerate windows", "TOOL_FAILED");
    std::vector<platform::ServerWindow> blockers;
    for (const auto& window : *windows) {
        const bool visible = !window.alpha || *window.alpha > 0.01;
        if (visible && (hasBlockerTitle(window) || window.layer > 0 || hasBlockerOwner(window)))
            blockers.push_back(window);
    }
    std::stable_sort(blockers.begin(), blockers.end(),
                     [](const auto& a, const auto& b) { return a.layer > b.layer; });
    auto entries = nlohmann::json::array();
    for (const auto& window : blockers)
        entries.push_back(blockerEntry(window));
    nlohmann::json frontmost = entries.empty() ? nlohmann::json(nullptr) : entries.front();
    const auto count = entries.size();
    return toolJsonResult(
        {{"blockers", std::move(entries)}, {"count", count}, {"frontmost", std::move(frontmost)}});
}

platform::AXElement BlockerTool::findButton(const platform::AXElement& element,
                                            std::string_view title, int depth, ElementWalk& walk) {
    if (depth > maxButtonDepth || !element || walk.budget == 0) return nullptr;
    --walk.budget;
    auto& ax = seams_.accessibility;
    const auto role = ax.attribute(element, "AXRole");
    if (const auto* text = std::get_if<std::string>(&role); text && *text == "AXButton") {
        const auto name = ax.attribute(element, "AXTitle");
        if (const auto* found = std::get_if<std::string>(&name);
            found && localizedCaseInsensitiveContains(*found, title))
            return element;
    }
    const auto children = ax.attribute(element, "AXChildren");
    const auto* list = std::get_if<platform::AXElementList>(&children);
    if (!list) return nullptr;
    for (const auto& child : *list)
        if (auto hit = findButton(child, title, depth + 1, walk)) return hit;
    return nullptr;
}

ToolResult BlockerTool::dismissDialog(const ToolArguments& arguments) {
    auto buttonTitle = stringArgument("button_title", arguments);
    if (!buttonTitle) buttonTitle = stringArgument("button", arguments);
    const std::string title = buttonTitle.value_or("OK");
    const auto appName = stringArgument("app_name", arguments);
    const auto windows = seams_.windows.onScreenWindows();
    if (!windows) return toolErrorResult("Failed to enumerate windows", "TOOL_FAILED");
    const platform::ServerWindow* dialog = nullptr;
    for (const auto& window : *windows) {
        if (appName && !localizedCaseInsensitiveContains(window.owner.value_or(""), *appName))
            continue;
        if (window.layer > 0 || hasBlockerOwner(window)) {
            dialog = &window;
            break;
        }
    }
    if (!dialog || dialog->pid < 1)
        return toolErrorResult("No blocker dialog found to dismiss", "WINDOW_NOT_FOUND");
    auto& ax = seams_.accessibility;
    const auto value = ax.attribute(ax.applicationElement(dialog->pid), "AXWindows");
    const auto* dialogWindows = std::get_if<platform::AXElementList>(&value);
    if (!dialogWindows)
        return toolErrorResult("Cannot read dialog windows via Accessibility", "TOOL_FAILED");
    ElementWalk walk{ScreenReaderTool::walkBudget, {}, ax};
    for (const auto& window : *dialogWindows) {
        const auto button = findButton(window, title, 0, walk);
        if (button && ax.performAction(button, "AXPress") == platform::AXStatus::success)
            return toolTextResult("Pressed '" + title + "' on dialog '" +
                                  dialog->title.value_or("") + "' (" + std::to_string(dialog->pid) +
                                  ")");
    }
    return toolErrorResult("Button '" + title + "' not found on dialog", "ELEMENT_NOT_FOUND");
}

}  // namespace qivra::mcp
