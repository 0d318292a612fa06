#include "plugins/files-system/focus/ControlCenterFocus.h"

#include <algorithm>
#include <array>

#include "models/text/LocalizedContains.h"
#include "platform/text/CaseInsensitive.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra::plugins {

namespace {

using platform::AXElement;
using platform::AXElementList;
using Words = std::vector<std::string_view>;

const Words focusMenuWords{"Focus", "Do Not Disturb", "Concentration"};
const Words controlCenterWords{"Control Center", "Control Centre"};
const Words controlCenterOpenWords{"Control Center", "Control Centre", "Control"};
const Words turnOffButtons{"Turn Off", "Turn Off Focus", "Turn Off Until Tomorrow"};
const Words activeToggleLabels{"Do Not Disturb", "Focus", "Work", "Personal", "Sleep"};
const Words modeNames{"Do Not Disturb", "Work",   "Personal",    "Sleep",  "Driving",
                      "Fitness",        "Gaming", "Mindfulness", "Reading"};
const Words pressableRoles{"AXCheckBox", "AXButton", "AXRadioButton", "AXMenuItem",
                           "AXPopUpButton"};
const Words fallbackRoles{"AXGroup", "AXStaticText"};
const Words toggleRoles{"AXCheckBox", "AXRadioButton"};

constexpr double afterOpeningMenu = 0.5;
constexpr double afterOpeningControlCenter = 0.45;
constexpr double afterPress = 0.2;
constexpr double afterOpeningModule = 0.35;
constexpr int windowDepth = 14;
constexpr int applicationDepth = 10;
constexpr int moduleDepth = 10;
constexpr int controlDepth = 12;

bool containsWord(std::string_view label, std::string_view word) {
    return localizedCaseInsensitiveContains(label, word);
}
bool equalsWord(std::string_view label, std::string_view word) {
    return localizedCaseInsensitiveCompare(label, word) == 0;
}

// "AXTitle", "AXDescription" and "AXHelp" (or the order given), the empty ones left out.
std::vector<std::string> labels(platform::Accessibility& ax, const AXElement& element,
                                const std::array<std::string_view, 3>& order = {
                                    "AXTitle", "AXDescription", "AXHelp"}) {
    std::vector<std::string> found;
    for (const std::string_view name : order)
        if (auto text = axStringAttribute(ax, element, name); text && !text->empty())
            found.push_back(std::move(*text));
    return found;
}

bool labelMatches(platform::Accessibility& ax, const AXElement& element, const Words& names) {
    for (const std::string& label : labels(ax, element))
        for (const std::string_view name : names)
            if (equalsWord(label, name) || containsWord(label, name)) return true;
    return false;
}

bool hasRole(platform::Accessibility& ax, const AXElement& element, const Words& roles) {
    const std::string role = axStringAttribute(ax, element, "AXRole").value_or("");
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

// Depth first, children in order: the first element of one of `roles`
// whose labels match `names`.
AXElement findElement(platform::Accessibility& ax, const AXElement& element, const Words& names,
                      const Words& roles, int depth) {
    if (depth <= 0 || !element) return nullptr;
    if (hasRole(ax, element, roles) && labelMatches(ax, element, names)) return element;
    for (const AXElement& child : axElementArray(ax, element, "AXChildren"))
        if (AXElement found = findElement(ax, child, names, roles, depth - 1)) return found;
    return nullptr;
}

AXElementList menuBarItems(platform::Accessibility& ax, const AXElement& application) {
    AXElementList items;
    for (const std::string_view bar : {"AXExtrasMenuBar", "AXMenuBar"})
        if (const AXElement found = axElementAttribute(ax, application, bar))
            for (AXElement& item : axElementArray(ax, found, "AXChildren"))
                items.push_back(std::move(item));
    return items;
}

bool isOnValue(platform::Accessibility& ax, const AXElement& element) {
    const platform::AXValue value = ax.attribute(element, "AXValue");
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<long long>(*number) != 0;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* text = std::get_if<std::string>(&value)) {
        const std::string lower = platform::lowercased(*text);
        return lower == "1" || lower == "on" || lower == "true" || lower == "yes";
    }
    return false;
}

bool isSelectedControl(platform::Accessibility& ax, const AXElement& element) {
    if (isOnValue(ax, element)) return true;
    const platform::AXValue selected = ax.attribute(element, "AXSelected");
    if (const auto* flag = std::get_if<bool>(&selected); flag && *flag) return true;
    if (const auto* number = std::get_if<double>(&selected); number && *number != 0) return true;
    std::string joined;
    for (const std::string& label : labels(ax, element))
        joined += (joined.empty() ? "" : " ") + label;
    joined = platform::lowercased(joined);
    return joined.find("selected") != std::string::npos ||
           joined.find("enabled") != std::string::npos;
}

struct FocusControl {
    AXElement element;
    std::vector<std::string> names;
    bool isOn = false;
};

void collectFocusControls(platform::Accessibility& ax, const AXElement& element, int depth,
                          std::vector<FocusControl>& into) {
    if (depth < 1 || !element) return;
    std::vector<std::string> names;
    for (const std::string& label : labels(ax, element)) {
        bool names_mode = equalsWord(label, "Focus");
        for (const std::string_view mode : modeNames)
            names_mode = names_mode || equalsWord(label, mode) || containsWord(label, mode);
        if (names_mode) names.push_back(label);
    }
    if (!names.empty()) into.push_back({element, names, isSelectedControl(ax, element)});
    for (const AXElement& child : axElementArray(ax, element, "AXChildren"))
        collectFocusControls(ax, child, depth - 1, into);
}

}  // namespace

std::optional<std::int32_t> ControlCenterFocus::controlCenterProcess() {
    const auto running = actions_.onMain([&] { return workspace_.runningApplications(); });
    for (const auto& application : running)
        if (application.bundleIdentifier == "com.apple.controlcenter") return application.pid;
    for (const auto& application : running)
        for (const std::string_view name : {"Control Center", "Control Centre", "ControlCenter"})
            if (application.localizedName == name) return application.pid;
    return std::nullopt;
}

AXElementList ControlCenterFocus::windows(const AXElement& application) {
    return axElementArray(accessibility_, application, "AXWindows");
}

bool ControlCenterFocus::clickCentre(const AXElement& element, const std::stop_token& stop) {
    const auto frame = axFrame(accessibility_, element);
    if (!frame || frame->width <= 1 || frame->height <= 1) return false;
    return actions_.postClick({frame->x + frame->width / 2, frame->y + frame->height / 2}, stop)
        .isSuccess();
}

bool ControlCenterFocus::pressElement(const AXElement& element, const std::stop_token& stop) {
    const bool pressed =
        accessibility_.performAction(element, "AXPress") == platform::AXStatus::success;
    return pressed || clickCentre(element, stop);
}

bool ControlCenterFocus::clickToggle(const AXElement& element, const std::stop_token& stop) {
    const auto frame = axFrame(accessibility_, element);
    if (!frame || frame->width <= 1 || frame->height <= 1) return pressElement(element, stop);
    const double inset = std::clamp(frame->width * 0.2, 4.0, 10.0);
    actions_.postClick({frame->x + inset, frame->y + frame->height / 2}, stop);
    actions_.pause(afterPress, stop);
    return true;
}

bool ControlCenterFocus::clickMenuBarItem(const AXElement& application, const Words& candidates,
                                          const std::stop_token& stop) {
    const auto items = menuBarItems(accessibility_, application);
    for (const AXElement& item : items) {
        const bool selected = [&] {
            for (const std::string& label :
                 labels(accessibility_, item, {"AXDescription", "AXTitle", "AXHelp"}))
                for (const std::string_view candidate : candidates)
                    if (containsWord(label, candidate)) return true;
            return false;
        }();
        if (!selected) continue;
        if (clickCentre(item, stop)) return true;
        if (accessibility_.performAction(item, "AXPress") == platform::AXStatus::success)
            return true;
    }
    return false;
}

bool ControlCenterFocus::clickLastMenuBarItem(const AXElement& application,
                                              const std::stop_token& stop) {
    const auto items = menuBarItems(accessibility_, application);
    if (items.empty()) return false;
    return clickCentre(items.back(), stop) ||
           accessibility_.performAction(items.back(), "AXPress") == platform::AXStatus::success;
}

bool ControlCenterFocus::openFocusModule(const AXElement& application, bool enable,
                                         const std::stop_token& stop) {
    if (!clickMenuBarItem(application, controlCenterOpenWords, stop) &&
        !clickLastMenuBarItem(application, stop))
        return false;
    actions_.pause(afterOpeningControlCenter, stop);
    const Words words = enable ? Words{"Focus", "Do Not Disturb"} : Words{"Focus"};
    for (const AXElement& window : windows(application)) {
        const AXElement found = [&] {
            AXElement element =
                findElement(accessibility_, window, words, pressableRoles, moduleDepth);
            return element ? element
                           : findElement(accessibility_, window, words, fallbackRoles, moduleDepth);
        }();
        if (found && pressElement(found, stop)) {
            actions_.pause(afterOpeningModule, stop);
            break;
        }
    }
    return true;
}

bool ControlCenterFocus::pressNamedControl(const AXElement& application, const Words& names,
                                           const std::stop_token& stop) {
    auto pressFound = [&](const AXElement& root, int depth) {
        const AXElement found = [&] {
            AXElement element = findElement(accessibility_, root, names, pressableRoles, depth);
            return element ? element
                           : findElement(accessibility_, root, names, fallbackRoles, depth);
        }();
        if (!found || !pressElement(found, stop)) return false;
        actions_.pause(afterPress, stop);
        return true;
    };
    for (const AXElement& window : windows(application))
        if (pressFound(window, windowDepth)) return true;
    return pressFound(application, applicationDepth);
}

bool ControlCenterFocus::pressActiveToggle(const AXElement& element, int depth,
                                           const std::stop_token& stop) {
    if (depth <= 0 || !element) return false;
    const bool candidate = hasRole(accessibility_, element, toggleRoles) &&
                           isOnValue(accessibility_, element) &&
                           labelMatches(accessibility_, element, activeToggleLabels);
    if (candidate && pressElement(element, stop)) {
        actions_.pause(afterPress, stop);
        return true;
    }
    const auto children = axElementArray(accessibility_, element, "AXChildren");
    for (const AXElement& child : children)
        if (pressActiveToggle(child, depth - 1, stop)) return true;
    return false;
}

bool ControlCenterFocus::hasFocusMenuExtra(const AXElement& application) {
    return [&] {
        for (const AXElement& item : menuBarItems(accessibility_, application))
            for (const std::string& label : labels(accessibility_, item)) {
                const bool focus =
                    std::any_of(focusMenuWords.begin(), focusMenuWords.end(),
                                [&](auto word) { return containsWord(label, word); });
                const bool controlCenter =
                    std::any_of(controlCenterWords.begin(), controlCenterWords.end(),
                                [&](auto word) { return containsWord(label, word); });
                if (focus && !controlCenter) return true;
            }
        return false;
    }();
}

ControlCenterFocus::TurnOff ControlCenterFocus::turnOffActiveControl(const AXElement& root,
                                                                     bool force,
                                                                     const std::stop_token& stop) {
    std::vector<FocusControl> controls;
    collectFocusControls(accessibility_, root, controlDepth, controls);
    std::vector<std::string> names;
    for (const FocusControl& control : controls)
        for (const std::string& name : control.names)
            if (std::none_of(names.begin(), names.end(), [&](const std::string& kept) {
                    return platform::equalsIgnoringCase(kept, name);
                }))
                names.push_back(name);
    const bool anyOn =
        std::any_of(controls.begin(), controls.end(), [](auto& c) { return c.isOn; });
    const auto otherThanFocus = std::count_if(names.begin(), names.end(), [](const std::string& n) {
        return !platform::equalsIgnoringCase(n, "Focus");
    });
    if (!anyOn && otherThanFocus != 1 && !force)
        return controls.empty() ? TurnOff::failed : TurnOff::nothingToDo;
    const auto result = [&](const FocusControl& control) {
        return clickToggle(control.element, stop) ? TurnOff::clicked : TurnOff::failed;
    };
    for (const FocusControl& control : controls)
        if (control.isOn) return result(control);
    for (const FocusControl& control : controls)
        for (const std::string& name : control.names)
            for (const std::string_view mode : modeNames)
                if (platform::equalsIgnoringCase(name, mode)) return result(control);
    return force ? TurnOff::failed : TurnOff::nothingToDo;
}

ControlCenterFocus::TurnOff ControlCenterFocus::turnOffFromControlCenterMenu(
    const AXElement& application, const std::stop_token& stop) {
    if (!clickMenuBarItem(application, controlCenterWords, stop)) return TurnOff::failed;
    actions_.pause(afterOpeningControlCenter, stop);
    const bool force = hasFocusMenuExtra(application);
    for (const AXElement& window : windows(application))
        if (const TurnOff result = turnOffActiveControl(window, force, stop);
            result != TurnOff::failed)
            return result;
    return turnOffActiveControl(application, force, stop);
}

bool ControlCenterFocus::change(std::string_view displayName, bool enable,
                                const std::stop_token& stop) {
    if (!accessibility_.isTrusted()) return false;
    const auto pid = controlCenterProcess();
    if (!pid) return false;
    const AXElement application = accessibility_.applicationElement(*pid);
    if (enable) {
        if (!clickMenuBarItem(application, focusMenuWords, stop) &&
            !openFocusModule(application, true, stop))
            return false;
        actions_.pause(afterOpeningMenu, stop);
        Words names{displayName};
        if (!platform::equalsIgnoringCase(displayName, "Do Not Disturb"))
            names.push_back("Do Not Disturb");
        return pressNamedControl(application, names, stop);
    }
    if (turnOffFromControlCenterMenu(application, stop) != TurnOff::failed) return true;
    if (!clickMenuBarItem(application, focusMenuWords, stop) &&
        !openFocusModule(application, false, stop))
        return false;
    actions_.pause(afterOpeningMenu, stop);
    if (pressNamedControl(application, turnOffButtons, stop)) return true;
    if (pressActiveToggle(application, windowDepth, stop)) return true;
    const bool force = hasFocusMenuExtra(application);
    for (const AXElement& window : windows(application))
        if (turnOffActiveControl(window, force, stop) != TurnOff::failed) return true;
    return turnOffActiveControl(application, force, stop) != TurnOff::failed;
}

}  // namespace qivra::plugins
