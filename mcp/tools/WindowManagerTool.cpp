#include "mcp/tools/WindowManagerTool.h"

#include <algorithm>
#include <cmath>

#include "mcp/tools/ScreenReaderTool.h"
#include "mcp/tools/ToolNumbers.h"
#include "models/text/LocalizedContains.h"
#include "models/windows/WindowTilingLayouts.h"
#include "platform/text/CaseInsensitive.h"
#include "plugins/apps-windows-ui/windows/ScreenAreas.h"

namespace qivra::mcp {

namespace {

using platform::AXElement;
using platform::AXElementList;

const char* policyName(platform::ActivationPolicy policy) {
    switch (policy) {
        case platform::ActivationPolicy::Regular:
            return "regular";
        case platform::ActivationPolicy::Accessory:
            return "accessory";
        case platform::ActivationPolicy::Prohibited:
            return "prohibited";
    }
    return "regular";
}

AXElementList elementList(platform::Accessibility& ax, const AXElement& element,
                          std::string_view name) {
    if (!element) return {};
    auto value = ax.attribute(element, name);
    if (auto* list = std::get_if<AXElementList>(&value)) return std::move(*list);
    return {};
}

std::optional<std::string> textOf(platform::Accessibility& ax, const AXElement& element,
                                  std::string_view name) {
    auto value = ax.attribute(element, name);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    return std::nullopt;
}

}  // namespace

nlohmann::json windowRow(const platform::ServerWindow& window) {
    return {
        {"app", window.owner.value_or("")},
        {"title", window.title.value_or("")},
        {"id", window.id},
        {"pid", window.pid},
        {"position", {{"x", jsonNumber(window.frame.x)}, {"y", jsonNumber(window.frame.y)}}},
        {"size",
         {{"width", jsonNumber(window.frame.width)}, {"height", jsonNumber(window.frame.height)}}}};
}

std::optional<nlohmann::json> WindowManagerTool::findVisibleWindow(
    std::string_view title, const std::optional<std::string>& appName) const {
    const auto windows = seams_.windows.onScreenWindows();
    if (!windows) return std::nullopt;
    for (const auto& window : *windows) {
        if (window.layer != 0) continue;
        const std::string owner = window.owner.value_or("");
        if (appName && !platform::equalsIgnoringCase(owner, *appName)) continue;
        if (!localizedCaseInsensitiveContains(window.title.value_or(""), title)) continue;
        return windowRow(window);
    }
    return std::nullopt;
}

ToolResult WindowManagerTool::getWindows(const ToolArguments& arguments) {
    const auto appName = stringArgument("app_name", arguments);
    const auto windows = seams_.windows.onScreenWindows();
    if (!windows) return toolErrorResult("Failed to get window list", "TOOL_FAILED");
    auto rows = nlohmann::json::array();
    for (const auto& window : *windows) {
        // A window whose application is unknown is listed with "app" "".
        if (window.layer != 0) continue;
        if (appName && !platform::equalsIgnoringCase(window.owner.value_or(""), *appName)) continue;
        rows.push_back(windowRow(window));
    }
    const auto count = rows.size();
    return toolJsonResult({{"windows", std::move(rows)}, {"count", count}});
}

std::optional<WindowInfo> WindowManagerTool::windowInfo(std::int64_t id) const {
    if (id < 0 || id > largestWindowNumber) return std::nullopt;
    const auto window = seams_.windows.window(static_cast<std::uint64_t>(id));
    if (!window) return std::nullopt;
    return WindowInfo{window->owner.value_or(""),
                      window->pid,
                      window->frame.x,
                      window->frame.y,
                      window->frame.width,
                      window->frame.height,
                      window->title.value_or("")};
}

std::optional<WindowElement> WindowManagerTool::resolveWindowElement(std::int64_t id) {
    const auto info = windowInfo(id);
    if (!info || info->pid < 1) return std::nullopt;
    auto& ax = seams_.accessibility;
    const auto windows = elementList(ax, ax.applicationElement(info->pid), "AXWindows");
    AXElement byFrame;
    for (const auto& window : windows) {
        if (!info->title.empty() && textOf(ax, window, "AXTitle").value_or("") == info->title)
            return WindowElement{window, info->pid};
        const auto position = ax.attribute(window, "AXPosition");
        const auto size = ax.attribute(window, "AXSize");
        const auto* point = std::get_if<platform::ScreenPoint>(&position);
        const auto* extent = std::get_if<platform::AXSize>(&size);
        if (point && extent && std::abs(point->x - info->x) < 2.0 &&
            std::abs(point->y - info->y) < 2.0 && std::abs(extent->width - info->width) < 2.0 &&
            std::abs(extent->height - info->height) < 2.0)
            byFrame = window;
    }
    if (byFrame) return WindowElement{byFrame, info->pid};
    if (windows.size() == 1) return WindowElement{windows.front(), info->pid};
    return std::nullopt;
}

std::optional<platform::RunningApplication> WindowManagerTool::findRunningApp(
    std::string_view name) const {
    return findRunningApplication(seams_.workspace, name);
}

AXElement WindowManagerTool::findWindowElement(const AXElement& application,
                                               const std::optional<std::string>& title) {
    auto& ax = seams_.accessibility;
    const auto windows = elementList(ax, application, "AXWindows");
    if (!title) return windows.empty() ? nullptr : windows.front();
    for (const auto& window : windows)
        if (const auto text = textOf(ax, window, "AXTitle");
            text && localizedCaseInsensitiveContains(*text, *title))
            return window;
    return nullptr;
}

WindowManagerTool::TargetWindow WindowManagerTool::targetWindow(const ToolArguments& arguments,
                                                                const std::string& missingText,
                                                                bool titleInError) {
    auto& ax = seams_.accessibility;
    if (const auto id = intArgument("window_id", arguments)) {
        const auto resolved = resolveWindowElement(*id);
        if (!resolved)
            return {
                nullptr,
                {},
                toolErrorResult("Window id " + std::to_string(*id) + " not found or not resolvable",
                                "WINDOW_NOT_FOUND")};
        return {resolved->element, "window #" + std::to_string(*id), std::nullopt};
    }
    const auto appName = stringArgument("app_name", arguments);
    if (!appName) return {nullptr, {}, toolErrorResult(missingText, "INVALID_ARGS")};
    const auto title = stringArgument("window_title", arguments);
    const auto application = findRunningApp(*appName);
    if (!application)
        return {
            nullptr,
            {},
            toolErrorResult("Application '" + *appName + "' not found running", "APP_NOT_FOUND")};
    const auto window = findWindowElement(ax.applicationElement(application->pid), title);
    if (!window)
        return {
            nullptr,
            {},
            toolErrorResult("No window found for '" + *appName + "'" +
                                (title && titleInError ? " with title containing '" + *title + "'"
                                                       : std::string()),
                            "WINDOW_NOT_FOUND")};
    return {window, "'" + *appName + "'", std::nullopt};
}

std::optional<ToolResult> WindowManagerTool::unmanagedWindowError(std::int64_t id,
                                                                  bool moving) const {
    const auto notFound = [id] {
        return toolErrorResult("Window id " + std::to_string(id) + " not found or not resolvable",
                               "WINDOW_NOT_FOUND");
    };
    if (id < 0 || id > largestWindowNumber) return notFound();
    if (seams_.workspace.managedWindow(static_cast<std::uint64_t>(id))) return std::nullopt;
    // Whatever else the id names (a child window, an override-redirect one,
    // nothing any more) is nothing to move; the window server tells which
    // windows exist for a focus.
    if (moving) return toolErrorResult(notMovableText, "TOOL_FAILED");
    if (!windowInfo(id)) return notFound();
    return toolErrorResult(notFocusableText, "TOOL_FAILED");
}

ToolResult WindowManagerTool::moveWindow(const ToolArguments& arguments) {
    const auto x = doubleArgument("x", arguments), y = doubleArgument("y", arguments);
    const auto width = doubleArgument("width", arguments);
    const auto height = doubleArgument("height", arguments);
    std::optional<platform::ScreenPoint> origin;
    std::optional<platform::AXSize> size;
    if (x && y) origin = platform::ScreenPoint{*x, *y};
    if (width && height) size = platform::AXSize{*width, *height};
    // What the window manager or the toolkit reports afterwards, never what
    // was asked for.
    const auto answer = [&](const std::string& label, const platform::ScreenPoint& at,
                            const platform::AXSize& extent) {
        std::vector<std::string> changes;
        if (origin)
            changes.push_back("moved to (" + truncatedText(at.x) + ", " + truncatedText(at.y) +
                              ")");
        if (size)
            changes.push_back("resized to " + truncatedText(extent.width) + "\u00d7" +
                              truncatedText(extent.height));
        std::string text = "Window " + label + ": " + changes.front();
        if (changes.size() > 1) text += ", " + changes[1];
        return toolTextResult(text);
    };
    // A window named by its id is moved by the window manager itself, and
    // only when it is one of its top-level windows.
    if (const auto id = intArgument("window_id", arguments)) {
        if (const auto error = unmanagedWindowError(*id, true)) return *error;
        const std::string label = "window #" + std::to_string(*id);
        if (!origin && !size)
            return toolTextResult("No changes specified for " + label +
                                  " window. Provide x/y and/or width/height.");
        const auto window = static_cast<std::uint64_t>(*id);
        const bool applied = seams_.workspace.moveResizeWindow(
            window, origin,
            size ? std::optional(platform::ScreenSize{size->width, size->height}) : std::nullopt);
        const auto after = seams_.workspace.managedWindow(window);
        if (!after)
            return toolErrorResult("Window #" + std::to_string(*id) + " is gone",
                                   "WINDOW_NOT_FOUND");
        const platform::ScreenPoint at{after->frame.x, after->frame.y};
        const platform::AXSize extent{after->frame.width, after->frame.height};
        if (!applied)
            return toolErrorResult(
                "The window manager did not apply the request: window #" + std::to_string(*id) +
                    " is at (" + truncatedText(at.x) + ", " + truncatedText(at.y) + "), " +
                    truncatedText(extent.width) + "\u00d7" + truncatedText(extent.height),
                "TOOL_FAILED");
        return answer(label, at, extent);
    }
    auto& ax = seams_.accessibility;
    const auto target =
        targetWindow(arguments, "Required parameter: app_name (or window_id)", true);
    if (target.error) return *target.error;
    if (!origin && !size)
        return toolTextResult("No changes specified for " + target.label +
                              " window. Provide x/y and/or width/height.");
    const auto set = [&](const char* name,
                         const platform::AXWritableValue& value) -> std::optional<ToolResult> {
        const auto status = ax.setAttribute(target.element, name, value);
        if (status == platform::AXStatus::attributeUnsupported)
            return toolErrorResult(notMovableText, "TOOL_FAILED");
        if (status != platform::AXStatus::success)
            return toolErrorResult("Failed to move " + target.label + " window", "TOOL_FAILED");
        return std::nullopt;
    };
    if (origin)
        if (auto error = set("AXPosition", *origin)) return *error;
    if (size)
        if (auto error = set("AXSize", *size)) return *error;
    const auto position = ax.attribute(target.element, "AXPosition");
    const auto extent = ax.attribute(target.element, "AXSize");
    const auto* at = std::get_if<platform::ScreenPoint>(&position);
    const auto* sized = std::get_if<platform::AXSize>(&extent);
    if (!at || !sized)
        return toolErrorResult("The " + target.label + " window's frame cannot be read back",
                               "TOOL_FAILED");
    return answer(target.label, *at, *sized);
}

std::string WindowManagerTool::windowInFront() const {
    const auto front = seams_.workspace.frontmostApplication();
    if (!front) return "no window is in front";
    std::string text = front->localizedName ? "in front is '" + *front->localizedName + "'"
                                            : "in front is a window of an unknown application";
    if (front->pid > 0)
        for (const auto& window : seams_.workspace.windows(front->pid))
            if (window.active) {
                text += ", window #" + std::to_string(window.id);
                if (!window.title.empty()) text += " '" + window.title + "'";
                break;
            }
    return text;
}

bool WindowManagerTool::awaitFront(std::int32_t pid) const {
    for (int i = 0; i < frontChecks; ++i) {
        const auto front = seams_.workspace.frontmostApplication();
        if (front && front->pid == pid) return true;
        seams_.sleeper.sleepFor(frontCheckInterval);
    }
    const auto front = seams_.workspace.frontmostApplication();
    return front && front->pid == pid;
}

ToolResult WindowManagerTool::focusWindow(const ToolArguments& arguments) {
    // By id: exactly that window, read back from the window manager.
    if (const auto id = intArgument("window_id", arguments)) {
        if (const auto error = unmanagedWindowError(*id, false)) return *error;
        if (!seams_.workspace.activateWindow(static_cast<std::uint64_t>(*id)))
            return toolErrorResult(
                "Window #" + std::to_string(*id) + " did not become active; " + windowInFront(),
                "TOOL_FAILED");
        return toolTextResult("Focused window #" + std::to_string(*id));
    }
    const auto appName = stringArgument("app_name", arguments);
    if (!appName)
        return toolErrorResult("Required parameter: app_name (or window_id)", "INVALID_ARGS");
    const auto application = findRunningApp(*appName);
    if (!application)
        return toolErrorResult("Application '" + *appName + "' not found running", "NOT_FOUND");
    const auto title = stringArgument("window_title", arguments);
    if (!title) {
        seams_.workspace.activate(application->pid);
        if (!awaitFront(application->pid))
            return toolErrorResult(
                "'" + *appName + "' did not come to the front; " + windowInFront(), "TOOL_FAILED");
        return toolTextResult("Focused '" + *appName + "'");
    }
    // The window manager raises the window itself and says when it has.
    const auto windows = seams_.workspace.windows(application->pid);
    const auto window = std::find_if(windows.begin(), windows.end(), [&](const auto& window) {
        return localizedCaseInsensitiveContains(window.title, *title);
    });
    const std::string label = "'" + *appName + "' window '" + *title + "'";
    if (window == windows.end())
        return toolErrorResult(
            "No window found for '" + *appName + "' with title containing '" + *title + "'",
            "NOT_FOUND");
    if (!seams_.workspace.activateWindow(window->id))
        return toolErrorResult(label + " did not come to the front; " + windowInFront(),
                               "TOOL_FAILED");
    return toolTextResult("Focused " + label);
}

ToolResult WindowManagerTool::activateApp(const ToolArguments& arguments) {
    const auto appName = stringArgument("app_name", arguments);
    if (!appName) return toolErrorResult("Required parameter: app_name", "TOOL_FAILED");
    const auto application = findRunningApp(*appName);
    if (!application)
        return toolErrorResult("Application '" + *appName + "' not found. Running GUI apps: " +
                                   regularApplicationNames(seams_.workspace),
                               "NOT_FOUND");
    const std::string name = application->localizedName.value_or(*appName);
    seams_.workspace.activate(application->pid);
    if (!awaitFront(application->pid))
        return toolErrorResult("'" + name + "' did not come to the front; " + windowInFront(),
                               "TOOL_FAILED");
    return toolTextResult("Activated '" + name + "'");
}

ToolResult WindowManagerTool::listApps(const ToolArguments& arguments) {
    const bool accessory = boolArgument("include_accessory", arguments).value_or(false);
    auto rows = nlohmann::json::array();
    for (const auto& application : seams_.workspace.runningApplications()) {
        const auto policy = application.activationPolicy;
        if (policy == platform::ActivationPolicy::Prohibited ||
            (policy == platform::ActivationPolicy::Accessory && !accessory))
            continue;
        nlohmann::json row = {{"name", application.localizedName.value_or("Unknown")},
                              {"pid", application.pid},
                              {"bundleId", application.bundleIdentifier.value_or("")},
                              {"isActive", application.active},
                              {"isHidden", application.hidden}};
        if (accessory) row["activationPolicy"] = policyName(policy);
        rows.push_back(std::move(row));
    }
    const auto count = rows.size();
    return toolJsonResult({{"apps", std::move(rows)}, {"count", count}});
}

std::optional<Rect> WindowManagerTool::screenVisibleFrame(std::optional<std::int64_t> index) const {
    const auto screens = plugins::screenGeometries(seams_.screen);
    if (screens.empty()) return std::nullopt;
    if (index && *index >= 0 && *index < static_cast<std::int64_t>(screens.size()))
        return WindowTilingLayouts::axVisibleFrame(screens[*index], std::nullopt, screens);
    // The main screen's place in the list; the first without one.
    const auto all = seams_.screen->screens();
    const auto main = seams_.screen->mainScreen();
    const auto found = main ? std::find(all.begin(), all.end(), *main) : all.end();
    const auto mainIndex = found == all.end() ? 0 : found - all.begin();
    return WindowTilingLayouts::axVisibleFrame(screens[mainIndex], std::nullopt, screens);
}

bool WindowManagerTool::setWindowFrame(const AXElement& window, const Rect& frame) {
    auto& ax = seams_.accessibility;
    const bool sized =
        ax.setAttribute(window, "AXSize", platform::AXSize{frame.width, frame.height}) ==
        platform::AXStatus::success;
    const bool placed =
        ax.setAttribute(window, "AXPosition", platform::ScreenPoint{frame.x, frame.y}) ==
        platform::AXStatus::success;
    return sized && placed;
}

ToolResult WindowManagerTool::tileWindow(const ToolArguments& arguments) {
    auto text = stringArgument("position", arguments);
    if (!text) text = stringArgument("tile", arguments);
    const auto position = text ? parseWindowTilePosition(*text) : std::nullopt;
    if (!position)
        return toolErrorResult(
            "Required: position (one of left, right, top, bottom, top_left, top_right, "
            "bottom_left, bottom_right, center, fill)",
            "INVALID_ARGS");
    const auto target = targetWindow(arguments, "Required: app_name or window_id", false);
    if (target.error) return *target.error;
    const auto visible = screenVisibleFrame(intArgument("screen", arguments));
    if (!visible) return toolErrorResult("No screen available", "TOOL_FAILED");
    // A centred window keeps the size it has, when that can be read.
    const auto size = seams_.accessibility.attribute(target.element, "AXSize");
    const auto* current = std::get_if<platform::AXSize>(&size);
    const Rect frame = WindowTilingLayouts::frame(
        *position, *visible, current ? Size{current->width, current->height} : Size{},
        WindowTilingLayouts::tileSpacing);
    const std::string name(coding::toRaw(*position));
    if (!setWindowFrame(target.element, frame))
        return toolErrorResult("Failed to tile " + target.label + " to " + name, "TOOL_FAILED");
    const auto whole = [](double value) { return jsonNumber(std::trunc(value)); };
    return toolJsonResult({{"window", target.label},
                           {"position", name},
                           {"frame",
                            {{"x", whole(frame.x)},
                             {"y", whole(frame.y)},
                             {"width", whole(frame.width)},
                             {"height", whole(frame.height)}}}});
}

}  // namespace qivra::mcp
