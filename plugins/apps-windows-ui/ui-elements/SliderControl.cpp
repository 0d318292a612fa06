#include "plugins/apps-windows-ui/ui-elements/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"
#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

using platform::AXElement;

namespace {

std::optional<double> firstWordNumber(std::string text) {
    text = platform::trimmedWhitespace(text);
    std::erase(text, '%');
    return wholeDouble(std::string(firstWord(text)));
}

}  // namespace

SliderControl::SliderControl(ElementActions& actions, ElementSearch& search,
                             platform::ScriptHost& scripts)
    : actions_(actions), search_(search), scripts_(scripts) {}

double SliderControl::requestedSliderValue(const AnyCodableMap& data) {
    for (const char* key : {"value", "Value"})
        if (const AnyCodable* value = parameter(data, key))
            if (value->kind() != AnyCodable::Kind::String)
                if (auto number = value->doubleValue()) return *number;
    if (const auto text = firstString(data, {"value", "Value"}))
        return firstWordNumber(*text).value_or(0);
    return 0;
}

double SliderControl::fraction(double value) {
    if (value > 1) return std::min(value, 100.0) / 100;
    if (value >= 0 && value <= 1) return value;
    return 0;  // negative, or not a number
}

std::string SliderControl::outputVolumeScript(int level) {
    return "set volume output volume " + std::to_string(level) + "\nset volume output muted false";
}

std::optional<double> SliderControl::number(const AXElement& slider, const char* attribute) {
    return axNumberAttribute(actions_.accessibility(), slider, attribute);
}

bool SliderControl::setNumericValue(const AXElement& slider, double goal) {
    return actions_.accessibility().setAttribute(slider, "AXValue", goal) ==
           platform::AXStatus::success;
}

bool SliderControl::stepSlider(const AXElement& slider, double goal, const std::stop_token& stop) {
    const double range = std::max(smallestRange, number(slider, "AXMaxValue").value_or(1) -
                                                     number(slider, "AXMinValue").value_or(0));
    const double stepTolerance = std::max(toleranceFloor, stepToleranceFactor * range);
    for (int round = 0; round < maxSteps; ++round) {
        const auto value = number(slider, "AXValue");
        if (!value) break;
        if (std::abs(*value - goal) <= stepTolerance) return true;
        const char* action = goal > *value ? "AXIncrement" : "AXDecrement";
        if (actions_.accessibility().performAction(slider, action) != platform::AXStatus::success)
            break;
        if (!actions_.pause(stepPause, stop)) break;
    }
    const auto value = number(slider, "AXValue");
    return value && std::abs(*value - goal) <= std::max(toleranceFloor, range * toleranceFactor);
}

bool SliderControl::clickSlider(const AXElement& slider, double f, const std::stop_token& stop) {
    const auto frame = axFrame(actions_.accessibility(), slider);
    if (!frame || frame->width <= 2 || frame->height <= 2) return false;
    f = std::clamp(f, 0.02, 0.98);
    const platform::ScreenPoint point =
        frame->width >= frame->height
            ? platform::ScreenPoint{frame->x + f * frame->width, frame->y + frame->height / 2}
            : platform::ScreenPoint{frame->x + frame->width / 2,
                                    frame->y + frame->height - f * frame->height};
    actions_.postClick(point, stop);
    actions_.pause(afterTrackClick, stop);
    return true;
}

PluginResult SliderControl::setSlider(const AXElement& element, const AnyCodableMap& data,
                                      const std::stop_token& stop) {
    auto& ax = actions_.accessibility();
    AXElement slider = element;
    if (axStringAttribute(ax, element, "AXRole") == "AXValueIndicator")
        if (auto parent = axElementAttribute(ax, element, "AXParent");
            parent && axStringAttribute(ax, parent, "AXRole") == "AXSlider")
            slider = parent;
    const double f = fraction(requestedSliderValue(data));
    const double min = number(slider, "AXMinValue").value_or(0);
    const double range = number(slider, "AXMaxValue").value_or(1) - min;
    const double goal = min + (range == 0 ? 1 : range) * f;
    const double tolerance = std::max(toleranceFloor, std::abs(range) * toleranceFactor);
    const auto near = [&] {
        const auto value = number(slider, "AXValue");
        return value && std::abs(*value - goal) <= tolerance;
    };
    if (setNumericValue(slider, goal) && near()) return PluginResult::success();
    if (stepSlider(slider, goal, stop)) return PluginResult::success();
    clickSlider(slider, f, stop);
    if (near() || stepSlider(slider, goal, stop) || setNumericValue(slider, goal))
        return PluginResult::success();
    return PluginResult::failure(notSet);
}

bool SliderControl::isOutputVolumeTarget(const AnyCodableMap& data) {
    const std::string title = foldedTitle(firstString(data, {"title", "Title"}).value_or(""));
    if (title.find("output volume") != std::string::npos) return true;
    if (!isOutputVolumeQuery(title)) return false;
    const auto target = search_.targetApplication(data);
    return target && ElementSearch::isSystemSettingsApp(*target);
}

PluginResult SliderControl::setOutputVolume(const AnyCodableMap& data) {
    const double level =
        std::clamp(std::round(fraction(requestedSliderValue(data)) * 100), 0.0, 100.0);
    const auto outcome = scripts_.run(outputVolumeScript(static_cast<int>(level)));
    if (!outcome.error) return PluginResult::success();
    return PluginResult::failure(outcome.error->message.value_or(volumeNotSet));
}

}  // namespace qivra::plugins
