#include "editor/launchers/HotkeyFormValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qivra::editor {

namespace {
// The double a stored float was typed as: 1.2f opens as 1.2, not 1.2000000476.
double widened(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}
}  // namespace

HotkeyFormValues HotkeyFormValues::from(const HotkeyTrigger& trigger) {
    HotkeyFormValues values;
    values.keycode = trigger.keycode;
    values.modifiers = trigger.modifiers;
    values.releaseOnly = trigger.releaseOnly;
    values.repeatEnabled = trigger.repeatEnabled;
    values.repeatDelay = widened(trigger.repeatDelay.value_or(0.5f));
    values.sequenceTimeout = widened(trigger.sequenceTimeout);
    const auto strokes = trigger.allStrokes();
    if (strokes.size() >= 2) {
        values.useSequence = true;
        values.additionalStrokes.assign(strokes.begin() + 1, strokes.end());
    }
    if (trigger.holdDuration && *trigger.holdDuration > 0) {
        values.useHoldTrigger = true;
        values.holdDuration = widened(*trigger.holdDuration);
    }
    return values;
}

HotkeyTrigger HotkeyFormValues::trigger() const {
    HotkeyTrigger trigger{.keycode = keycode, .modifiers = modifiers};
    if (useSequence)
        std::copy_if(additionalStrokes.begin(), additionalStrokes.end(),
                     std::back_inserter(trigger.sequenceStrokes),
                     [](const HotkeyStroke& stroke) { return !stroke.isEmpty(); });
    trigger.sequenceTimeout = static_cast<float>(sequenceTimeout);
    if (useHoldTrigger) trigger.holdDuration = static_cast<float>(holdDuration);
    trigger.releaseOnly = releaseOnly;
    trigger.repeatEnabled = repeatEnabled;
    if (repeatEnabled) trigger.repeatDelay = static_cast<float>(repeatDelay);
    return trigger;
}

std::optional<double> parseDuration(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    // NaN, the infinities and numbers past a float's range would reach the
    // store as values its document cannot hold.
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return value;
}

QString formatDuration(double seconds, const QLocale& locale) {
    return locale.toString(seconds, 'g', QLocale::FloatingPointShortest);
}

}  // namespace qivra::editor
