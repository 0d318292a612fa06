// Carrying out the menu-bar commands: finding the target application and
// walking, pressing and copying its menus.
#include <algorithm>

#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/applications/RunningApplications.h"
#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::AXElementList;
using platform::AXStatus;
using platform::RunningApplication;

namespace {

std::string describedPath(const std::vector<MenuPlugin::PathStep>& steps) {
    std::string out;
    for (const auto& step : steps)
        out += (out.empty() ? "" : " > ") + step.label();
    return out;
}

std::optional<std::string> query(const AnyCodableMap& data) {
    const auto text = firstString(data, {"applicationPath", "ApplicationPath"});
    if (!text) return std::nullopt;
    std::string trimmed = platform::trimmedWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

MenuPlugin::MenuPlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                       platform::Workspace& workspace, const TypingTargetContext& typingTarget,
                       FrontApplicationRecord& record, platform::PopupMenuPresenter* popupMenus)
    : loop_(loop),
      ax_(accessibility),
      workspace_(workspace),
      typingTarget_(typingTarget),
      record_(record),
      popupMenus_(popupMenus) {}

bool MenuPlugin::pause(double seconds, const std::stop_token& stop) {
    return loop_.sleepFor(platform::seconds(seconds), stop);
}

// --- the target application ---------------------------------------------------

std::optional<RunningApplication> MenuPlugin::targetApplication(std::string_view name) const {
    const std::string expanded = platform::expandingTilde(name, platform::AppPaths::homeFolder());
    for (const auto& application : regularRunningApplications(workspace_)) {
        if (application.terminated || isOwnApplication(application, workspace_)) continue;
        if (application.bundlePath == expanded || applicationMatches(application, name))
            return application;
    }
    return std::nullopt;
}

std::optional<RunningApplication> MenuPlugin::frontTargetApplication() const {
    const auto front = loop_.callOnMain([&] { return frontUserApplication(workspace_, record_); });
    if (front && !isOwnApplication(*front, workspace_) && !front->terminated) return front;
    const auto lastTyped = typingTarget_.lastUserAppBundleID();
    if (!lastTyped || *lastTyped == workspace_.ownBundleIdentifier()) return std::nullopt;
    auto application = runningApplication(workspace_, *lastTyped);
    if (application && !application->terminated) return application;
    return std::nullopt;
}

std::optional<RunningApplication> MenuPlugin::targetApplication(const AnyCodableMap& data) const {
    if (const auto name = query(data)) return targetApplication(*name);
    return frontTargetApplication();
}

std::optional<std::string> MenuPlugin::targetApplicationProblem(const AnyCodableMap& data) const {
    const auto name = query(data);
    if (name) {
        if (targetApplication(*name)) return std::nullopt;
        return "\u201c" + normalizedAppName(*name) +
               "\u201d is not running. Launch it, then click Test again.";
    }
    if (frontTargetApplication()) return std::nullopt;
    return noFrontTarget;
}

std::optional<std::string> MenuPlugin::validate(const AnyCodableMap& data) const {
    if (auto problem = settingsProblem(data)) return problem;
    return targetApplicationProblem(data);
}

void MenuPlugin::bringForward(const RunningApplication& application, const std::stop_token& stop) {
    const auto frontmost = [&] {
        return loop_.callOnMain([&] {
            const auto front = workspace_.frontmostApplication();
            return front && front->pid == application.pid;
        });
    };
    if (frontmost()) return;
    loop_.callOnMain([&] { return workspace_.activate(application.pid); });
    // The menus are driven whether or not it arrived in time.
    for (int check = 0; check < activationChecks; ++check) {
        if (!pause(activationCheck, stop) || frontmost()) return;
    }
}

// --- reading menus (worker) ----------------------------------------------------

AXElementList MenuPlugin::childrenOf(const AXElement& element) {
    return axElementArray(ax_, element, "AXChildren");
}

std::string MenuPlugin::menuTitle(const AXElement& element) {
    if (auto title = axStringAttribute(ax_, element, "AXTitle"); title && !title->empty())
        return *title;
    // The untitled first item of a bar is the system's own menu elsewhere.
    if (axStringAttribute(ax_, element, "AXRole") == "AXMenuBarItem") return "Apple";
    return {};
}

AXElement MenuPlugin::submenu(const AXElement& element) {
    if (axStringAttribute(ax_, element, "AXRole") == "AXMenu") return element;
    const auto children = childrenOf(element);
    for (const auto& child : children)
        if (axStringAttribute(ax_, child, "AXRole") == "AXMenu") return child;
    if (children.empty()) return nullptr;
    // GTK hangs a submenu's items straight below the item that opens it.
    if (axStringAttribute(ax_, children.front(), "AXRole") == "AXMenuItem") return element;
    return children.front();
}

bool MenuPlugin::isEnabled(const AXElement& element) {
    const auto value = ax_.attribute(element, "AXEnabled");
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return true;
}

AXElement MenuPlugin::pickChild(const PathStep& step, const AXElementList& children) {
    const auto count = static_cast<std::int64_t>(children.size());
    if (step.selection == Selection::index || step.selection == Selection::indexReverse) {
        if (step.index < 1 || step.index > count) return nullptr;
        const auto at = step.selection == Selection::index ? step.index - 1 : count - step.index;
        return children[static_cast<std::size_t>(at)];
    }
    for (const auto& child : children)
        if (titleMatches(menuTitle(child), step.name, step.selection)) return child;
    return nullptr;
}

// --- walking and pressing (worker) --------------------------------------------

std::string MenuPlugin::notFoundMessage(const std::vector<PathStep>& steps, std::size_t failedLevel,
                                        const AXElementList& children, const std::string& appName) {
    const std::string failed = failedLevel < steps.size() ? steps[failedLevel].label() : "";
    const std::string where =
        failedLevel == 0 ? "the menu bar" : "the " + steps[failedLevel - 1].label() + " menu";
    std::string message = "Menu item \u201c" + describedPath(steps) + "\u201d not found in " +
                          appName + ": no \u201c" + failed + "\u201d in " + where + ".";
    std::vector<std::string> titles;
    for (const auto& child : children)
        if (auto title = menuTitle(child); !title.empty()) titles.push_back(std::move(title));
    if (!titles.empty()) {
        message += " Items there: ";
        for (std::size_t i = 0; i < std::min(titles.size(), listedTitles); ++i)
            message += (i == 0 ? "" : ", ") + titles[i];
        if (titles.size() > listedTitles)
            message += ", \u2026 (" + std::to_string(titles.size()) + " items)";
        message += ".";
    } else if (failedLevel > 0) {
        message += " That menu reported no items; it may only fill when opened.";
    }
    return message;
}

MenuPlugin::Resolved MenuPlugin::resolveMenuItem(const std::vector<PathStep>& steps,
                                                 const AXElement& bar, const std::string& appName,
                                                 const std::stop_token& stop) {
    if (steps.empty()) return notFoundMessage(steps, 0, {}, appName);
    // First without pressing anything; then again opening each level, for
    // menus that fill only when opened.
    const AXElement quiet = [&]() -> AXElement {
        AXElement current = bar;
        for (std::size_t level = 0; level < steps.size(); ++level) {
            const AXElement chosen = pickChild(steps[level], childrenOf(current));
            if (!chosen) return nullptr;
            if (level + 1 == steps.size()) return chosen;
            const AXElement below = submenu(chosen);
            current = below ? below : chosen;
        }
        return nullptr;
    }();
    if (quiet) return quiet;
    std::vector<AXElement> opened;
    AXElement current = bar;
    for (std::size_t level = 0; level < steps.size(); ++level) {
        const AXElementList children = childrenOf(current);
        const AXElement chosen = pickChild(steps[level], children);
        if (!chosen) {
            // The titles are read while the menus are still open.
            std::string message = notFoundMessage(steps, level, children, appName);
            for (auto menu = opened.rbegin(); menu != opened.rend(); ++menu)
                ax_.performAction(*menu, "AXCancel");
            return message;
        }
        if (level + 1 == steps.size()) return chosen;
        ax_.performAction(chosen, "AXPress");
        opened.push_back(chosen);
        pause(afterOpening, stop);
        const AXElement below = submenu(chosen);
        current = below ? below : chosen;
    }
    return notFoundMessage(steps, 0, {}, appName);
}

PluginResult MenuPlugin::clickMenuItem(const std::vector<PathStep>& steps, const AXElement& bar,
                                       const std::string& appName, const std::stop_token& stop) {
    const Resolved resolved = resolveMenuItem(steps, bar, appName, stop);
    if (const auto* message = std::get_if<std::string>(&resolved))
        return PluginResult::failure(*message);
    const AXElement& item = std::get<AXElement>(resolved);
    const std::string path = describedPath(steps);
    if (!isEnabled(item))
        return PluginResult::failure("\u201c" + path + "\u201d is disabled in " + appName +
                                     " right now (greyed out), so nothing happened.");
    if (!press(item))
        return PluginResult::failure(appName + " did not accept the click on \u201c" + path +
                                     "\u201d.");
    return PluginResult::success();
}

PluginResult MenuPlugin::openMenuPath(const std::vector<PathStep>& steps, const AXElement& bar,
                                      const std::string& appName, const std::stop_token& stop) {
    const std::size_t levels = steps.size() > 1 ? steps.size() - 1 : 1;
    AXElement current = bar;
    for (std::size_t level = 0; level < levels; ++level) {
        const AXElementList children = childrenOf(current);
        const AXElement chosen = pickChild(steps[level], children);
        if (!chosen) return PluginResult::failure(notFoundMessage(steps, level, children, appName));
        ax_.performAction(chosen, "AXPress");
        if (!pause(afterOpening, stop)) return PluginResult::stopped();
        const AXElement below = submenu(chosen);
        current = below ? below : chosen;
    }
    return PluginResult::success();
}

// --- pop-up copies --------------------------------------------------------------

bool MenuPlugin::press(const AXElement& item) {
    return ax_.performAction(item, "AXPress") == AXStatus::success ||
           ax_.performAction(item, "AXPick") == AXStatus::success;
}

std::vector<platform::PopupMenuItem> MenuPlugin::popupItems(const AXElement& element, int depth,
                                                            AXElement& chosen) {
    std::vector<platform::PopupMenuItem> items;
    if (depth < 1) return items;
    for (const auto& child : childrenOf(element)) {
        const auto role = axStringAttribute(ax_, child, "AXRole");
        if (role == "AXSeparator" || role == "AXSplitter") {
            items.push_back(platform::PopupMenuItem::separatorItem());
            continue;
        }
        std::string title = menuTitle(child);
        if (title.empty()) continue;
        platform::PopupMenuItem item;
        // Another application's title, shown as plain text.
        item.title = std::move(title);
        item.enabled = isEnabled(child);
        const auto mark = axStringAttribute(ax_, child, "AXMenuItemMarkChar");
        item.checked = mark && !mark->empty();
        if (depth != 1)
            if (const AXElement below = submenu(child); below && !childrenOf(below).empty()) {
                auto inner = popupItems(below, depth - 1, chosen);
                if (!inner.empty()) {
                    item.submenu = [inner = std::move(inner)] { return inner; };
                    items.push_back(std::move(item));
                    continue;
                }
            }
        item.action = [&chosen, child] { chosen = child; };
        items.push_back(std::move(item));
    }
    return items;
}

PluginResult MenuPlugin::showPopupCopy(const AXElement& element, bool fullMenuBar,
                                       const std::string& appName) {
    AXElement chosen;
    const auto items = popupItems(element, fullMenuBar ? fullBarDepth : menuDepth, chosen);
    if (items.empty())
        return PluginResult::failure("That menu in " + appName + " has no items to show.");
    if (!popupMenus_)
        return PluginResult::failure(
            "Pop-up menus cannot be shown in this session: there is no screen to show them on.");
    loop_.callOnMain([&] { popupMenus_->show(items); });
    if (chosen && !press(chosen))
        return PluginResult::failure(appName + " did not accept the click on \u201c" +
                                     menuTitle(chosen) + "\u201d.");
    return PluginResult::success();
}

// --- the command ------------------------------------------------------------------

PluginResult MenuPlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto problem = settingsProblem(data)) return PluginResult::failure(*problem);
    const std::int64_t code = resolvedActionType(data);
    const auto steps = pathSteps(data);
    const auto application = targetApplication(data);
    if (!application)
        return PluginResult::failure(targetApplicationProblem(data).value_or(noApplication));
    const std::string appName = application->localizedName && !application->localizedName->empty()
                                    ? *application->localizedName
                                    : "the application";
    bringForward(*application, stop);
    const AXElement app = ax_.applicationElement(application->pid);
    const AXElement bar = app ? axElementAttribute(ax_, app, "AXMenuBar") : nullptr;
    if (!bar) {
        if (const auto status = ax_.status(); !status.usable())
            return PluginResult::failure(platform::accessibilityRefusal(
                "Cannot read the menu bar of " + appName + ".", status));
        return PluginResult::failure("Cannot read the menu bar of " + appName +
                                     ": none of its windows shows a menu bar on the "
                                     "accessibility bus (Linux has no global menu bar), so "
                                     "make sure " +
                                     appName + " has one in its window.");
    }
    if (code == 1) {
        if (childrenOf(bar).empty())
            return PluginResult::failure("The menu bar of " + appName + " is empty.");
        return showPopupCopy(bar, true, appName);
    }
    if (code == 2) {
        if (firstFlag(data, {"displayOnly"}) == false)
            return clickMenuItem(steps, bar, appName, stop);
        const Resolved resolved = resolveMenuItem(steps, bar, appName, stop);
        if (const auto* message = std::get_if<std::string>(&resolved)) {
            std::string text = *message;
            replaceAll(text, "Menu item \u201c", "Menu \u201c");
            return PluginResult::failure(text);
        }
        const AXElement& item = std::get<AXElement>(resolved);
        const AXElement menu = submenu(item);
        return showPopupCopy(menu ? menu : item, false, appName);
    }
    if (firstFlag(data, {"onlyDisplayMenu", "OnlyDisplayMenu"}).value_or(false))
        return openMenuPath(steps, bar, appName, stop);
    return clickMenuItem(steps, bar, appName, stop);
}

}  // namespace qivra::plugins
