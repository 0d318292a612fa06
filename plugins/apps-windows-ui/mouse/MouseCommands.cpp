// Carrying out the mouse commands: parsed movements posted through the
// pointer synthesizer.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plugins/apps-windows-ui/accessibility/FrontWindow.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "plugins/apps-windows-ui/windows/ScreenAreas.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::MouseButton;
using platform::PointerEvent;
using platform::ScreenPoint;

namespace {

constexpr std::int64_t largestLines = std::numeric_limits<std::int32_t>::max();

// A double truncated toward zero and held to the 64-bit range (NaN: 0).
std::int64_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    if (value <= -0x1p63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Lines to scroll: positive, held to 32 bits (negating the smallest integer
// included), 0 meaning the default.
std::int32_t wheelLines(std::int64_t raw) {
    const std::int64_t held = std::clamp(raw, -largestLines, largestLines);
    const auto lines = static_cast<std::int32_t>(held < 0 ? -held : held);
    return lines == 0 ? MousePlugin::defaultWheel : lines;
}

bool isCoordinateSystemName(const std::string& name) {
    return name == "screen" || name == "window" || name == "focus" || name == "mainWindow" ||
           name == "focusedWindow";
}

bool finite(ScreenPoint point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

MousePlugin::MousePlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
                         platform::Workspace& workspace, FrontApplicationRecord& record,
                         platform::PointerSynth& pointer, const platform::Screen* screen)
    : loop_(loop),
      ax_(accessibility),
      workspace_(workspace),
      record_(record),
      pointer_(pointer),
      screen_(screen) {}

std::vector<MousePlugin::Step> MousePlugin::parsedSteps(const AnyCodableMap& data) {
    std::vector<Step> steps;
    const auto* list = storedMovements(data);
    if (!list) return steps;
    for (const auto& element : *list) {
        const auto read = movement(element);
        if (!read) continue;
        Step step;
        step.type = read->type;
        step.x = read->x;
        step.y = read->y;
        step.origin = read->corner;
        step.wheel = wheelLines(read->wheel ? *read->wheel : truncated(read->x));
        step.pauseAfter = read->pause;
        step.hasLocation =
            step.type == 0 || step.type == 1 || step.type == 2 || step.type == 5 || step.type == 6;
        steps.push_back(step);
    }
    return steps;
}

bool MousePlugin::hasLegacyAction(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction"); name && isCoordinateSystemName(*name))
        return false;
    if (data.contains("coordSystem") || data.contains("Action")) return false;
    const auto code = firstInteger(data, {"actionType"});
    return code && *code >= 0 && *code <= 5;
}

std::optional<std::string> MousePlugin::validate(const AnyCodableMap& data) const {
    if (parsedSteps(data).empty() && !hasLegacyAction(data)) return noMovement;
    return std::nullopt;
}

bool MousePlugin::requiresAccessibility(const AnyCodableMap& data) const {
    const auto system = resolvedCoordSystem(data);
    return system == 2 || system == 3;
}

ScreenPoint MousePlugin::quartzPoint(ScreenPoint cocoa, const platform::Screen* screen) {
    const auto screens = screenGeometries(screen);
    const double top = screens.empty() ? 0 : screens.front().frame.maxY();
    return {cocoa.x, top - cocoa.y};
}

ScreenPoint MousePlugin::pickedLocation(ScreenPoint quartz, std::int64_t coordSystem,
                                        const std::string& origin,
                                        const std::optional<AXFrame>& window,
                                        const platform::Screen* screen) {
    const std::int64_t corner = originID(origin, 0);
    if ((coordSystem == 2 || coordSystem == 3) && window) {
        const AXFrame& f = *window;
        switch (corner) {
            case 1:
                return {f.x + f.width - quartz.x, quartz.y - f.y};
            case 2:
                return {f.x + f.width - quartz.x, f.y + f.height - quartz.y};
            case 3:
                return {quartz.x - f.x, f.y + f.height - quartz.y};
            default:
                return {quartz.x - f.x, quartz.y - f.y};
        }
    }
    const auto main = screen ? screen->mainScreen() : std::nullopt;
    const double width = main ? main->frame.width : 0;
    const double height = main ? main->frame.height : 0;
    switch (corner) {
        case 1:
            return {width - quartz.x, quartz.y};
        case 2:
            return {width - quartz.x, height - quartz.y};
        case 3:
            return {quartz.x, height - quartz.y};
        default:
            return quartz;
    }
}

std::optional<AXFrame> MousePlugin::targetWindowFrame(std::int64_t coordSystem) {
    const auto front = loop_.callOnMain([&] { return frontUserApplication(workspace_, record_); });
    if (!front) return std::nullopt;
    const auto application = ax_.applicationElement(front->pid);
    const auto window =
        coordSystem == 3 ? applicationWindow(ax_, application, {"AXFocusedWindow", "AXMainWindow"})
                         : applicationWindow(ax_, application, {"AXMainWindow", "AXFocusedWindow"});
    if (!window) return std::nullopt;
    return axFrame(ax_, window);
}

bool MousePlugin::pause(double seconds, const std::stop_token& stop) {
    return loop_.sleepFor(platform::seconds(seconds), stop);
}

PluginResult MousePlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    const auto steps = parsedSteps(data);
    if (steps.empty() && !hasLegacyAction(data)) return PluginResult::failure(noMovement);
    const std::int64_t system = resolvedCoordSystem(data);
    if (steps.empty()) return summaryResult(performLegacyAction(data, system, stop), 1, system);
    if (system == 2 || system == 3) {
        const auto status = ax_.status();
        if (!status.usable())
            return PluginResult::failure(platform::accessibilityRefusal(permissionNeed, status));
    }
    PluginResult last = PluginResult::success();
    for (const Step& step : steps) {
        last = perform(step, system, stop);
        if (last.kind() == PluginResult::Kind::failure ||
            last.kind() == PluginResult::Kind::stopped)
            return last;
        const double wait =
            step.pauseAfter > 0 ? std::min(step.pauseAfter, longestPause) : defaultPause;
        if (!pause(wait, stop)) return PluginResult::stopped();
    }
    return summaryResult(last, steps.size(), system);
}

PluginResult MousePlugin::summaryResult(PluginResult result, std::size_t count,
                                        std::int64_t coordSystem) {
    if (result.kind() != PluginResult::Kind::success) return result;
    const char* target = coordSystem == 2   ? "the front window"
                         : coordSystem == 3 ? "the focused window"
                                            : "the screen";
    return PluginResult::successWithOutput("Did " + std::to_string(count) +
                                           (count == 1 ? " mouse movement" : " mouse movements") +
                                           " on " + target + ".");
}

ScreenPoint MousePlugin::pointerLocation() const {
    return pointer_.location().value_or(ScreenPoint{});
}

std::optional<ScreenPoint> MousePlugin::location(const Step& step, std::int64_t coordSystem) {
    const double x = step.x, y = step.y;
    if (coordSystem != 2 && coordSystem != 3) {
        const auto main = screen_ ? screen_->mainScreen() : std::nullopt;
        const double width = main ? main->frame.width : 0;
        const double height = main ? main->frame.height : 0;
        const bool fromRight = step.origin == 1 || step.origin == 2;
        const bool fromBottom = step.origin == 2 || step.origin == 3;
        return ScreenPoint{fromRight ? width - x : x, fromBottom ? height - y : y};
    }
    const auto frame = targetWindowFrame(coordSystem);
    if (!frame || frame->width <= 0 || frame->height <= 0) return std::nullopt;
    const AXFrame& f = *frame;
    switch (step.origin) {
        case 0:
            return ScreenPoint{f.x + x, f.y + y};
        case 1:
            return ScreenPoint{f.x + f.width - x, f.y + y};
        case 3:
            return ScreenPoint{f.x + x, f.y + f.height - y};
        default:
            return ScreenPoint{f.x + f.width - x, f.y + f.height - y};
    }
}

PluginResult MousePlugin::moveTo(const Step& step, std::int64_t coordSystem) {
    const auto point = location(step, coordSystem);
    if (!point) return PluginResult::failure(coordSystem == 3 ? noFocusedWindow : noFrontWindow);
    if (!finite(*point)) return PluginResult::failure(moveFailed);
    if (auto moved = pointer_.post({PointerEvent::Kind::move, *point}); !moved)
        return PluginResult::failure(moved.explaining(moveFailed));
    return PluginResult::success();
}

PluginResult MousePlugin::click(MouseButton button, int clickCount) {
    const ScreenPoint at = pointerLocation();
    // The button comes up again even when going down failed.
    const auto down = pointer_.post({PointerEvent::Kind::buttonDown, at, button, clickCount});
    const auto up = pointer_.post({PointerEvent::Kind::buttonUp, at, button, clickCount});
    if (!down) return PluginResult::failure(down.explaining(clickFailed));
    if (!up) return PluginResult::failure(up.explaining(clickFailed));
    return PluginResult::success();
}

PluginResult MousePlugin::buttonEvent(PointerEvent::Kind kind, MouseButton button) {
    if (auto posted = pointer_.post({kind, pointerLocation(), button, 1}); !posted)
        return PluginResult::failure(posted.explaining(clickFailed));
    return PluginResult::success();
}

PluginResult MousePlugin::smoothDrag(ScreenPoint target, const std::stop_token& stop) {
    if (!finite(target)) return PluginResult::failure(dragFailed);
    // Past the displays' edge the pointer cannot go: a far target would only
    // make steps the desktop cannot show.
    if (const auto bounds = desktopBounds(screen_)) {
        target.x = std::clamp(target.x, bounds->x, bounds->maxX());
        target.y = std::clamp(target.y, bounds->y, bounds->maxY());
    }
    const ScreenPoint start = pointerLocation();
    const double longer = std::max(std::abs(target.x - start.x), std::abs(target.y - start.y));
    const auto steps = std::max<std::int64_t>(1, truncated(longer / dragStepLength));
    if (auto held = pointer_.post({PointerEvent::Kind::drag, start}); !held)
        return PluginResult::failure(held.explaining(dragFailed));
    if (!pause(dragSettle, stop)) return PluginResult::stopped();
    for (std::int64_t i = 1; i <= steps; ++i) {
        const double part = static_cast<double>(i) / static_cast<double>(steps);
        if (auto moved = pointer_.post(
                {PointerEvent::Kind::drag,
                 {start.x + (target.x - start.x) * part, start.y + (target.y - start.y) * part}});
            !moved)
            return PluginResult::failure(moved.explaining(dragFailed));
        if (!pause(dragStepPause, stop)) return PluginResult::stopped();
    }
    if (auto moved = pointer_.post({PointerEvent::Kind::drag, target}); !moved)
        return PluginResult::failure(moved.explaining(dragFailed));
    return PluginResult::success();
}

PluginResult MousePlugin::scroll(std::int32_t lines) {
    PointerEvent event{PointerEvent::Kind::scroll, pointerLocation()};
    event.wheelY = lines;
    if (auto scrolled = pointer_.post(event); !scrolled)
        return PluginResult::failure(scrolled.explaining(scrollFailed));
    return PluginResult::success();
}

PluginResult MousePlugin::perform(const Step& step, std::int64_t coordSystem,
                                  const std::stop_token& stop) {
    if (step.type < 0 || step.type > 14)
        return PluginResult::failure("Unknown mouse movement: " + std::to_string(step.type));
    switch (step.type) {
        case 0:
        case 1:
        case 2: {
            if (step.hasLocation)
                if (auto moved = moveTo(step, coordSystem); !moved.isSuccess()) return moved;
            if (step.type == 1) return click(MouseButton::right, 1);
            auto first = click(MouseButton::left, 1);
            if (step.type == 0 || !first.isSuccess()) return first;
            if (!pause(doubleClickGap, stop)) return PluginResult::stopped();
            return click(MouseButton::left, 2);
        }
        case 3: {
            const ScreenPoint here = pointerLocation();
            std::lock_guard lock(savedMutex_);
            savedPosition_ = here;
            return PluginResult::success();
        }
        case 4: {
            std::optional<ScreenPoint> saved;
            {
                std::lock_guard lock(savedMutex_);
                saved = savedPosition_;
            }
            if (!saved) return PluginResult::failure(noSavedPosition);
            if (auto moved = pointer_.post({PointerEvent::Kind::move, *saved}); !moved)
                return PluginResult::failure(moved.explaining(moveFailed));
            return PluginResult::success();
        }
        case 5:
            return moveTo(step, coordSystem);
        case 6: {
            const auto point = location(step, coordSystem);
            if (!point)
                return PluginResult::failure(coordSystem == 3 ? noFocusedWindow : noFrontWindow);
            return smoothDrag(*point, stop);
        }
        case 7:
            return buttonEvent(PointerEvent::Kind::buttonDown, MouseButton::left);
        case 8:
            return buttonEvent(PointerEvent::Kind::buttonUp, MouseButton::left);
        case 9: {
            const ScreenPoint here = pointerLocation();
            const ScreenPoint to{here.x + step.x, here.y + step.y};
            if (!finite(to)) return PluginResult::failure(moveFailed);
            if (auto moved = pointer_.post({PointerEvent::Kind::move, to}); !moved)
                return PluginResult::failure(moved.explaining(moveFailed));
            return PluginResult::success();
        }
        case 10: {
            const ScreenPoint here = pointerLocation();
            return smoothDrag({here.x + step.x, here.y + step.y}, stop);
        }
        case 11:
            return scroll(step.wheel);
        case 12:
            return scroll(-step.wheel);
        case 13:
            return buttonEvent(PointerEvent::Kind::buttonDown, MouseButton::right);
        default:
            return buttonEvent(PointerEvent::Kind::buttonUp, MouseButton::right);
    }
}

PluginResult MousePlugin::performLegacyAction(const AnyCodableMap& data, std::int64_t coordSystem,
                                              const std::stop_token& stop) {
    const auto code = firstInteger(data, {"actionType"});
    Step step;
    step.x = numberParameter(data, "x").value_or(0);
    step.y = numberParameter(data, "y").value_or(0);
    step.hasLocation = true;
    switch (code.value_or(-1)) {
        case 0:
        case 1:
        case 2:
            step.type = *code;
            break;
        case 3:
            step.type = 5;
            break;
        case 4:
            step.type = 6;
            step.x = numberParameter(data, "toX").value_or(step.x);
            step.y = numberParameter(data, "toY").value_or(step.y);
            break;
        case 5: {
            // A positive amount scrolls down, a negative one up.
            const std::int64_t lines = firstInteger(data, {"deltaY"}).value_or(defaultWheel);
            const std::int64_t held = std::clamp(lines, -largestLines, largestLines);
            return scroll(static_cast<std::int32_t>(-held));
        }
        default:
            return PluginResult::failure(noMovement);
    }
    return perform(step, coordSystem, stop);
}

}  // namespace qivra::plugins
