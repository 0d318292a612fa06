#include "mcp/tools/ScreenReaderTool.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "models/text/LocalizedContains.h"
#include "platform/accessibility/CachedReads.h"
#include "platform/accessibility/SecureElement.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"

namespace qivra::mcp {

namespace {

using nlohmann::json;
using platform::AXElement;
using platform::AXElementList;

constexpr const char* placeholder = "\u2022\u2022\u2022\u2022";
constexpr std::size_t maxFlatEntries = 500;
constexpr std::size_t maxFlatChildren = 80;
constexpr std::size_t maxMatches = 100;
constexpr std::size_t treeValueLength = 500;
constexpr std::size_t shortValueLength = 200;

// The three shapes an element takes in the answers.
enum class Shape { tree, flat, match };

std::optional<std::string> text(platform::Accessibility& ax, const AXElement& element,
                                std::string_view name) {
    auto value = ax.attribute(element, name);
    if (auto* found = std::get_if<std::string>(&value)) return std::move(*found);
    return std::nullopt;
}

std::optional<std::string> nonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

// "AXPosition" as {"x", "y"}, rounded halves away from zero; nothing when
// it is absent or not finite.
std::optional<json> positionOf(platform::Accessibility& ax, const AXElement& element) {
    const auto position = ax.attribute(element, "AXPosition");
    const auto* at = std::get_if<platform::ScreenPoint>(&position);
    if (!at || !std::isfinite(at->x) || !std::isfinite(at->y)) return std::nullopt;
    return json{{"x", static_cast<std::int64_t>(std::round(at->x))},
                {"y", static_cast<std::int64_t>(std::round(at->y))}};
}

// The entry of `element` in `shape`; `secure` tells whether it is a password
// field, whose value is never read.
json entryOf(platform::Accessibility& ax, const AXElement& element, Shape shape, bool& secure) {
    json entry = json::object();
    const auto role = text(ax, element, "AXRole");
    const auto subrole = text(ax, element, "AXSubrole");
    secure = platform::isSecureElement(role, subrole);
    if (role) entry["role"] = *role;
    if (const auto title = nonEmpty(text(ax, element, "AXTitle"))) entry["title"] = *title;
    if (secure) {
        entry["value"] = placeholder;
        entry["redacted"] = true;
    } else if (const auto value = nonEmpty(text(ax, element, "AXValue"))) {
        entry["value"] = platform::graphemePrefix(
            *value, shape == Shape::tree ? treeValueLength : shortValueLength);
    }
    if (shape != Shape::flat)
        if (const auto description = nonEmpty(text(ax, element, "AXDescription")))
            entry["description"] = *description;
    if (auto position = positionOf(ax, element)) entry["position"] = std::move(*position);
    if (shape != Shape::flat) {
        const auto size = ax.attribute(element, "AXSize");
        if (const auto* extent = std::get_if<platform::AXSize>(&size);
            extent && std::isfinite(extent->width) && std::isfinite(extent->height))
            entry["size"] = {{"width", static_cast<std::int64_t>(std::round(extent->width))},
                             {"height", static_cast<std::int64_t>(std::round(extent->height))}};
    }
    if (shape == Shape::tree) {
        if (const auto value = nonEmpty(subrole)) entry["subrole"] = *value;
        if (const auto value = nonEmpty(text(ax, element, "AXRoleDescription")))
            entry["roleDescription"] = *value;
        if (const auto value = nonEmpty(text(ax, element, "AXIdentifier")))
            entry["identifier"] = *value;
        const auto enabled = ax.attribute(element, "AXEnabled");
        if (const auto* flag = std::get_if<bool>(&enabled); flag && !*flag)
            entry["enabled"] = false;
        const auto focused = ax.attribute(element, "AXFocused");
        if (const auto* flag = std::get_if<bool>(&focused); flag && *flag) entry["focused"] = true;
    }
    return entry;
}

bool onPath(platform::Accessibility& ax, const ElementWalk& walk, const AXElement& element) {
    return std::any_of(walk.path.begin(), walk.path.end(),
                       [&](const AXElement& above) { return ax.sameElement(above, element); });
}

// Takes one element from the walk's budget; false when it is spent.
bool spend(ElementWalk& walk) {
    if (walk.budget == 0) return false;
    --walk.budget;
    return true;
}

std::string applicationName(const platform::RunningApplication& application,
                            const char* unnamed = "Unknown") {
    return application.localizedName.value_or(unnamed);
}

}  // namespace

std::string ElementCriteria::described() const {
    std::string out;
    const auto add = [&](const char* prefix, const std::optional<std::string>& value) {
        if (!value) return;
        if (!out.empty()) out += ", ";
        out += prefix + *value;
    };
    add("role=", role);
    add("title~", title);
    add("value~", value);
    return out;
}

std::string regularApplicationNames(const platform::Workspace& workspace) {
    std::string names;
    for (const auto& application : workspace.runningApplications())
        if (application.activationPolicy == platform::ActivationPolicy::Regular &&
            application.localizedName)
            names += (names.empty() ? "" : ", ") + *application.localizedName;
    return names;
}

std::optional<platform::RunningApplication> findRunningApplication(
    const platform::Workspace& workspace, std::string_view name) {
    const auto running = workspace.runningApplications();
    for (const auto& application : running)
        if (application.localizedName && *application.localizedName == name) return application;
    for (const auto& application : running)
        if (application.localizedName &&
            platform::equalsIgnoringCase(*application.localizedName, name))
            return application;
    for (const auto& application : running)
        if (application.bundleIdentifier &&
            localizedCaseInsensitiveContains(*application.bundleIdentifier, name))
            return application;
    return std::nullopt;
}

platform::RunningApplication ScreenReaderTool::resolveApplication(
    const std::optional<std::string>& name) const {
    if (!name) {
        if (auto front = seams_.workspace.frontmostApplication()) return *front;
        throw std::runtime_error("No frontmost application");
    }
    if (auto found = findRunningApplication(seams_.workspace, *name)) return *found;
    throw std::runtime_error("Application '" + *name +
                             "' not found. Running: " + regularApplicationNames(seams_.workspace));
}

namespace {

AXElementList children(platform::Accessibility& ax, const AXElement& element) {
    auto value = ax.attribute(element, "AXChildren");
    if (auto* list = std::get_if<AXElementList>(&value)) return std::move(*list);
    return {};
}

}  // namespace

platform::Accessibility& ScreenReaderTool::walkReads(const AXElement& root, int maxDepth,
                                                     platform::Accessibility& cached) {
    if (root &&
        seams_.accessibility.readAhead(root, static_cast<int>(walkBudget), std::max(maxDepth, 0)))
        return cached;
    return seams_.accessibility;
}

json ScreenReaderTool::buildNode(const AXElement& element, int depth, int maxDepth, int maxChildren,
                                 ElementWalk& walk) {
    auto& ax = walk.reads;
    bool secure = false;
    json node = entryOf(ax, element, Shape::tree, secure);
    if (depth >= maxDepth || depth >= maxLevels) return node;
    const auto all = children(ax, element);
    if (all.empty()) return node;
    const std::size_t wanted = std::min(all.size(), static_cast<std::size_t>(maxChildren));
    auto built = json::array();
    walk.path.push_back(element);
    std::size_t taken = 0;
    for (; taken < wanted && spend(walk); ++taken) {
        const auto& child = all[taken];
        if (onPath(ax, walk, child)) {
            bool childSecure = false;
            built.push_back(entryOf(ax, child, Shape::tree, childSecure));
        } else {
            built.push_back(buildNode(child, depth + 1, maxDepth, maxChildren, walk));
        }
    }
    walk.path.pop_back();
    node["children"] = std::move(built);
    if (taken < all.size()) {
        node["childCount"] = all.size();
        node["_truncated"] = true;
    }
    return node;
}

void ScreenReaderTool::collectFlat(const AXElement& element, int depth, int maxDepth,
                                   const std::optional<std::string>& roleFilter, json& entries,
                                   ElementWalk& walk) {
    if (depth > maxDepth || depth > maxLevels || entries.size() >= maxFlatEntries) return;
    auto& ax = walk.reads;
    const auto role = text(ax, element, "AXRole");
    const auto subrole = text(ax, element, "AXSubrole");
    const auto title = text(ax, element, "AXTitle");
    const bool secure = platform::isSecureElement(role, subrole);
    const auto value = secure ? std::nullopt : text(ax, element, "AXValue");
    const auto all = children(ax, element);
    bool listed = !(roleFilter && role != *roleFilter);
    if (!title && !all.empty() && !value && !secure) listed = false;
    if (listed) {
        json entry = {{"depth", depth}};
        if (role) entry["role"] = *role;
        if (title && !title->empty()) entry["title"] = *title;
        if (secure) {
            entry["value"] = placeholder;
            entry["redacted"] = true;
        } else if (value && !value->empty()) {
            entry["value"] = platform::graphemePrefix(*value, shortValueLength);
        }
        if (auto position = positionOf(ax, element)) entry["position"] = std::move(*position);
        entries.push_back(std::move(entry));
    }
    walk.path.push_back(element);
    const std::size_t count = std::min(all.size(), maxFlatChildren);
    for (std::size_t i = 0; i < count && entries.size() < maxFlatEntries && spend(walk); ++i)
        if (!onPath(ax, walk, all[i]))
            collectFlat(all[i], depth + 1, maxDepth, roleFilter, entries, walk);
    walk.path.pop_back();
}

void ScreenReaderTool::search(const AXElement& element, const ElementCriteria& criteria, int depth,
                              int maxDepth, ElementMatches& matches, ElementWalk& walk) {
    auto& ax = walk.reads;
    const auto role = text(ax, element, "AXRole");
    const auto subrole = text(ax, element, "AXSubrole");
    const bool secure = platform::isSecureElement(role, subrole);
    bool match = true;
    if (criteria.role) match = role == *criteria.role;
    if (match && criteria.title) {
        const auto title = text(ax, element, "AXTitle");
        match = title && localizedCaseInsensitiveContains(*title, *criteria.title);
    }
    if (match && criteria.value) {
        const auto value = secure ? std::nullopt : text(ax, element, "AXValue");
        match = value && localizedCaseInsensitiveContains(*value, *criteria.value);
    }
    if (match) {
        bool entrySecure = false;
        matches.entries.push_back(entryOf(ax, element, Shape::match, entrySecure));
        matches.elements.push_back(element);
    }
    if (depth >= maxDepth || depth >= maxLevels || matches.elements.size() >= maxMatches) return;
    walk.path.push_back(element);
    for (const auto& child : children(ax, element)) {
        if (matches.elements.size() >= maxMatches || !spend(walk)) break;
        if (!onPath(ax, walk, child)) search(child, criteria, depth + 1, maxDepth, matches, walk);
    }
    walk.path.pop_back();
}

ElementMatches ScreenReaderTool::searchElements(const AXElement& root,
                                                const ElementCriteria& criteria, int maxDepth) {
    ElementMatches matches;
    platform::CachedReads cached(seams_.accessibility);
    ElementWalk walk{walkBudget, {}, walkReads(root, maxDepth, cached)};
    if (root) search(root, criteria, 0, maxDepth, matches, walk);
    return matches;
}

ToolResult ScreenReaderTool::readScreen(const ToolArguments& arguments) {
    const auto application = resolveApplication(stringArgument("app_name", arguments));
    const auto maxDepth =
        std::clamp<std::int64_t>(intArgument("max_depth", arguments).value_or(5), -1, maxLevels);
    const auto maxChildren = std::clamp<std::int64_t>(
        intArgument("max_children", arguments).value_or(50), 0, static_cast<int>(walkBudget));
    // Linux has no enhanced-interface switch: "enhanced" is accepted and changes nothing.
    const bool flatten = boolArgument("flatten", arguments).value_or(false);
    const auto element = seams_.accessibility.applicationElement(application.pid);
    platform::CachedReads cached(seams_.accessibility);
    ElementWalk walk{walkBudget, {}, walkReads(element, static_cast<int>(maxDepth), cached)};
    json result;
    if (flatten) {
        auto entries = json::array();
        if (element)
            collectFlat(element, 0, static_cast<int>(maxDepth), stringArgument("role", arguments),
                        entries, walk);
        const auto count = entries.size();
        result = {{"flatten", true}, {"elements", std::move(entries)}, {"count", count}};
    } else if (element) {
        result =
            buildNode(element, 0, static_cast<int>(maxDepth), static_cast<int>(maxChildren), walk);
    } else {
        result = json::object();
    }
    result["application"] = applicationName(application);
    result["pid"] = application.pid;
    return toolJsonResult(result);
}

namespace {

ElementCriteria criteriaOf(const ToolArguments& arguments) {
    return {stringArgument("role", arguments), stringArgument("title", arguments),
            stringArgument("value", arguments)};
}

const char* const noCriteria = "At least one search criterion required: role, title, or value";

}  // namespace

ToolResult ScreenReaderTool::findElement(const ToolArguments& arguments) {
    const auto criteria = criteriaOf(arguments);
    if (criteria.empty()) return toolErrorResult(noCriteria, "INVALID_ARGS");
    const auto application = resolveApplication(stringArgument("app_name", arguments));
    auto matches =
        searchElements(seams_.accessibility.applicationElement(application.pid), criteria);
    const auto count = matches.elements.size();
    return toolJsonResult({{"application", applicationName(application)},
                           {"matches", std::move(matches.entries)},
                           {"count", count}});
}

ToolResult ScreenReaderTool::clickElement(const ToolArguments& arguments) {
    const auto criteria = criteriaOf(arguments);
    if (criteria.empty()) return toolErrorResult(noCriteria, "INVALID_ARGS");
    const auto application = resolveApplication(stringArgument("app_name", arguments));
    auto& ax = seams_.accessibility;
    const auto matches = searchElements(ax.applicationElement(application.pid), criteria);
    if (matches.elements.empty())
        return toolErrorResult("No element matching " + criteria.described() + " in '" +
                                   applicationName(application, "app") + "'",
                               "ELEMENT_NOT_FOUND");
    const auto index = intArgument("index", arguments).value_or(0);
    const auto count = static_cast<std::int64_t>(matches.elements.size());
    if (index < 0 || index >= count)
        return toolErrorResult("index " + std::to_string(index) + " out of range (found " +
                                   std::to_string(count) + " matches)",
                               "INVALID_ARGS");
    const auto action = stringArgument("action", arguments).value_or("AXPress");
    const auto& element = matches.elements[static_cast<std::size_t>(index)];
    const auto supported = ax.actionNames(element);
    if (std::find(supported.begin(), supported.end(), action) == supported.end()) {
        std::string names;
        for (const auto& name : supported)
            names += (names.empty() ? "" : ", ") + name;
        return toolErrorResult("Element does not support '" + action +
                                   "'. Supported actions: " + (names.empty() ? "(none)" : names) +
                                   ". Fall back to coordinate click at the element's position.",
                               "ACTION_UNSUPPORTED");
    }
    if (const auto status = ax.performAction(element, action);
        status != platform::AXStatus::success)
        return toolErrorResult("'" + action + "' failed (AXError " +
                                   std::to_string(platform::axErrorNumber(status)) + ")",
                               "TOOL_FAILED");
    const auto report =
        toolJsonResult({{"action", action},
                        {"match_index", index},
                        {"match_count", count},
                        {"element", matches.entries[static_cast<std::size_t>(index)]}});
    return toolTextResult("Performed " + action + ". " +
                          report["content"][0]["text"].get<std::string>());
}

ToolResult ScreenReaderTool::clickMenu(const ToolArguments& arguments) {
    const auto appName = stringArgument("app_name", arguments);
    const auto path = stringArrayArgument("menu_path", arguments);
    if (!appName || !path || path->empty())
        return toolErrorResult("Required: app_name and menu_path (non-empty array)", "TOOL_FAILED");
    std::optional<platform::RunningApplication> application;
    for (auto& running : seams_.workspace.runningApplications())
        if (running.localizedName == *appName) {
            application = std::move(running);
            break;
        }
    if (!application)
        return toolErrorResult("Application '" + *appName + "' not found running", "TOOL_FAILED");
    seams_.workspace.activate(application->pid);
    seams_.sleeper.sleepFor(platform::seconds(0.3));
    auto& ax = seams_.accessibility;
    const auto bar = ax.attribute(ax.applicationElement(application->pid), "AXMenuBar");
    const auto* current = std::get_if<AXElement>(&bar);
    if (!current || !*current)
        return toolErrorResult("Cannot access menu bar for '" + *appName +
                                   "'. Is the accessibility bus (AT-SPI) running?",
                               "TOOL_FAILED");
    AXElement level = *current;
    for (std::size_t i = 0; i < path->size(); ++i) {
        const auto& wanted = (*path)[i];
        const auto value = ax.attribute(level, "AXChildren");
        const auto* items = std::get_if<AXElementList>(&value);
        if (!items)
            return toolErrorResult("Cannot read menu children at level " + std::to_string(i),
                                   "TOOL_FAILED");
        AXElement item;
        std::string available;
        for (const auto& child : *items) {
            const auto title = text(ax, child, "AXTitle");
            if (!item && title == wanted) item = child;
            if (title && !title->empty()) available += (available.empty() ? "" : ", ") + *title;
        }
        if (!item)
            return toolErrorResult("Menu item '" + wanted + "' not found at level " +
                                       std::to_string(i) + ". Available: " + available,
                                   "TOOL_FAILED");
        if (i + 1 == path->size()) {
            if (const auto status = ax.performAction(item, "AXPress");
                status != platform::AXStatus::success)
                return toolErrorResult("Failed to click '" + wanted + "' (AXError: " +
                                           std::to_string(platform::axErrorNumber(status)) + ")",
                                       "TOOL_FAILED");
            std::string joined;
            for (const auto& step : *path)
                joined += (joined.empty() ? "" : " \u2192 ") + step;
            return toolTextResult("Clicked menu: " + joined);
        }
        const auto submenu = children(ax, item);
        if (submenu.empty() || !submenu.front())
            return toolErrorResult("Menu item '" + wanted + "' has no submenu", "TOOL_FAILED");
        // An item holds its menu, which holds the items; some toolkits list
        // the items right under the item instead.
        level = text(ax, submenu.front(), "AXRole") == "AXMenu" ? submenu.front() : item;
    }
    return toolErrorResult("Required: app_name and menu_path (non-empty array)", "TOOL_FAILED");
}

}  // namespace qivra::mcp
