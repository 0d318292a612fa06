#include "engine/GlobalUIObservationReader.h"

#include "platform/accessibility/CachedReads.h"
#include "platform/accessibility/SecureElement.h"
#include "platform/text/Trim.h"
#include "platform/windows/WindowAtPoint.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra {

using platform::AXElement;

std::optional<GlobalUIObservation> GlobalUIObservationReader::observeCurrentElement() {
    deadline_ = s_.monotonic.now() + budget;
    const platform::ScreenPoint pointer = s_.pointer.location().value_or(platform::ScreenPoint{});
    last_ = observe(pointer);
    if (!last_) lastPid_ = 0;
    return last_;
}

std::optional<GlobalUIObservation> GlobalUIObservationReader::observeElementAt(
    platform::ScreenPoint point) {
    deadline_ = s_.monotonic.now() + budget;
    const auto window = platform::windowTakingPointerAt(s_.windows, point);
    if (!window || !s_.accessibility.answers(window->pid)) return std::nullopt;
    const AXElement under = elementUnderPointer(*window, point);
    if (!under) return std::nullopt;
    const std::int32_t lastPid = lastPid_;
    auto observed = makeObservation(under, GlobalUIObservation::Source::pointer, point);
    lastPid_ = lastPid;
    return observed;
}

bool GlobalUIObservationReader::focusIsSecure() {
    deadline_ = s_.monotonic.now() + budget;
    const AXElement focused = focusedElement();
    return focused &&
           platform::isSecureElement(text(focused, "AXRole"), text(focused, "AXSubrole"));
}

std::optional<GlobalUIObservation> GlobalUIObservationReader::observe(
    platform::ScreenPoint pointer) {
    // A window that lets clicks through (the live guide's own among them) is
    // not under the pointer.
    if (const auto window = platform::windowTakingPointerAt(s_.windows, pointer)) {
        if (!s_.accessibility.answers(window->pid)) {
            if (auto still = stillUnderPointer(window->pid, pointer)) return still;
        } else if (const AXElement under = elementUnderPointer(*window, pointer)) {
            if (auto observed =
                    makeObservation(under, GlobalUIObservation::Source::pointer, pointer))
                return observed;
        }
    }
    if (const AXElement focused = focusedElement())
        return makeObservation(focused, GlobalUIObservation::Source::focusedElement, pointer);
    return std::nullopt;
}

std::optional<GlobalUIObservation> GlobalUIObservationReader::stillUnderPointer(
    std::int32_t pid, platform::ScreenPoint pointer) const {
    if (!last_ || lastPid_ != pid || !last_->frame || !platform::contains(*last_->frame, pointer))
        return std::nullopt;
    auto still = *last_;
    still.pointerLocation = pointer;
    return still;
}

AXElement GlobalUIObservationReader::elementUnderPointer(const platform::ServerWindow& window,
                                                         platform::ScreenPoint point) {
    if (overBudget()) return nullptr;
    const AXElement application = s_.accessibility.applicationElement(window.pid);
    if (!application || overBudget()) return nullptr;
    return s_.accessibility.elementAtPoint(application, point, window.frame);
}

AXElement GlobalUIObservationReader::focusedElement() {
    const auto front = s_.workspace.frontmostApplication();
    if (!front || front->pid <= 0 || !s_.accessibility.answers(front->pid) || overBudget())
        return nullptr;
    const AXElement application = s_.accessibility.applicationElement(front->pid);
    if (!application) return nullptr;
    return element(application, "AXFocusedUIElement");
}

std::optional<GlobalUIObservation> GlobalUIObservationReader::makeObservation(
    const AXElement& element, GlobalUIObservation::Source source, platform::ScreenPoint pointer) {
    if (overBudget()) return std::nullopt;
    const std::int32_t pid = s_.accessibility.pid(element);
    const auto application = pid > 0 ? s_.workspace.application(pid) : std::nullopt;
    if (!application) return std::nullopt;

    GlobalUIObservation o;
    o.source = source;
    o.pointerLocation = pointer;
    const auto role = text(element, "AXRole");
    o.role = role.value_or("AXUIElement");
    o.subrole = text(element, "AXSubrole");
    o.title = text(element, "AXTitle");
    o.elementDescription = text(element, "AXDescription");
    // A password field's value is its secret.
    if (!platform::isSecureElement(o.role, o.subrole)) o.value = text(element, "AXValue");
    o.identifier = text(element, "AXIdentifier");
    o.help = text(element, "AXHelp");
    o.appName = application->localizedName.value_or("Unknown App");
    o.bundleIdentifier = application->bundleIdentifier;
    o.path = ancestorPath(element, pathLabel(element, role, o.title, o.elementDescription));
    o.windowTitle = enclosingWindowTitle(element);
    o.frame = elementFrame(element);
    o.timestamp = s_.clock.now();
    lastPid_ = pid;
    return o;
}

std::optional<std::string> GlobalUIObservationReader::text(const AXElement& element,
                                                           std::string_view name, bool cached) {
    if (overBudget()) return std::nullopt;
    std::optional<std::string> read;
    if (cached) {
        platform::CachedReads reads(s_.accessibility);
        read = plugins::axStringAttribute(reads, element, name);
    } else {
        read = plugins::axStringAttribute(s_.accessibility, element, name);
    }
    if (!read) return std::nullopt;
    std::string trimmed = platform::trimmedWhitespace(*read);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

AXElement GlobalUIObservationReader::element(const AXElement& element, std::string_view name,
                                             bool cached) {
    if (overBudget()) return nullptr;
    if (!cached) return plugins::axElementAttribute(s_.accessibility, element, name);
    platform::CachedReads reads(s_.accessibility);
    return plugins::axElementAttribute(reads, element, name);
}

std::string GlobalUIObservationReader::pathLabel(const AXElement& element,
                                                 const std::optional<std::string>& role,
                                                 const std::optional<std::string>& title,
                                                 const std::optional<std::string>& description) {
    if (role == "AXApplication") {
        const std::int32_t pid = overBudget() ? 0 : s_.accessibility.pid(element);
        const auto application = pid > 0 ? s_.workspace.application(pid) : std::nullopt;
        if (application && application->localizedName && !application->localizedName->empty())
            return *application->localizedName;
        return "Application";
    }
    if (title) return *title;
    if (description) return *description;
    return role ? humanizeAXName(*role) : "Element";
}

std::vector<std::string> GlobalUIObservationReader::ancestorPath(const AXElement& start,
                                                                 std::string elementLabel) {
    std::vector<std::string> path{std::move(elementLabel)};
    AXElement current = element(start, "AXParent", true);
    while (current && static_cast<int>(path.size()) < pathLength) {
        path.push_back(pathLabel(current, text(current, "AXRole", true),
                                 text(current, "AXTitle", true),
                                 text(current, "AXDescription", true)));
        current = element(current, "AXParent", true);
    }
    return {path.rbegin(), path.rend()};
}

std::optional<std::string> GlobalUIObservationReader::enclosingWindowTitle(const AXElement& start) {
    if (const AXElement window = element(start, "AXWindow"))
        if (auto title = text(window, "AXTitle")) return title;
    AXElement ancestor = element(start, "AXParent", true);
    for (int examined = 0; ancestor && examined < windowSearchDepth; ++examined) {
        if (text(ancestor, "AXRole", true) == "AXWindow")
            if (auto title = text(ancestor, "AXTitle")) return title;
        ancestor = element(ancestor, "AXParent", true);
    }
    return std::nullopt;
}

std::optional<platform::ScreenRect> GlobalUIObservationReader::elementFrame(
    const AXElement& element) {
    if (overBudget()) return std::nullopt;
    const auto frame = plugins::axFrame(s_.accessibility, element);
    if (!frame || !(frame->width > 1 && frame->height > 1)) return std::nullopt;
    return platform::ScreenRect{frame->x, frame->y, frame->width, frame->height};
}

}  // namespace qivra
