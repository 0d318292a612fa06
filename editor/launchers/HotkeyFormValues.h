#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

#include "models/keys/HotkeyTrigger.h"

namespace qivra::editor {

// What the hotkey form edits, held by the sheet that hosts it: the first
// stroke, the strokes after it and the options, durations in seconds.
struct HotkeyFormValues {
    std::int64_t keycode = 0;
    std::uint64_t modifiers = 0;
    bool useSequence = false;
    std::vector<HotkeyStroke> additionalStrokes{};
    double sequenceTimeout = 0.5;
    bool useHoldTrigger = false;
    double holdDuration = 0.5;
    bool releaseOnly = false;
    bool repeatEnabled = false;
    double repeatDelay = 0.5;

    bool hasFirstStroke() const { return keycode != 0 || modifiers != 0; }

    // The values a stored trigger opens with: a sequence (or the older
    // second stroke) as additional strokes, a hold only when above 0, and
    // 0.5 in the repeat field when none is stored.
    static HotkeyFormValues from(const HotkeyTrigger& trigger);
    // The trigger these values stand for: empty strokes left out, strokes
    // only while the sequence is on, a hold and a repeat delay only while
    // their options are on; never the older second stroke.
    HotkeyTrigger trigger() const;
};

// A duration field's text, read in `locale`: a finite number that a stored
// float can hold, else nothing (the field's value then stays).
std::optional<double> parseDuration(const QString& text, const QLocale& locale = QLocale());
// The text a duration field shows for `seconds` in `locale`.
QString formatDuration(double seconds, const QLocale& locale = QLocale());

}  // namespace qivra::editor
