#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pointer/ScreenPoint.h"
#include "platform/screen/Screen.h"
#include "platform/time/Clock.h"

namespace qivra {

// One element of any application, seen under the pointer or with keyboard
// focus, with the texts the coach, the narrator and the pointer-help panel
// quote. The optional texts are never empty: a reader leaves an attribute
// out rather than store "". A secure text field never carries its value.
struct GlobalUIObservation {
    enum class Source { pointer, focusedElement };

    Source source = Source::pointer;
    platform::TimePoint timestamp;
    // Desktop coordinates: origin at the top left of the first screen, y down.
    platform::ScreenPoint pointerLocation;
    std::string appName;
    std::optional<std::string> bundleIdentifier;
    std::string role;
    std::optional<std::string> subrole;
    std::optional<std::string> title;
    std::optional<std::string> elementDescription;
    std::optional<std::string> value;
    std::optional<std::string> identifier;
    std::optional<std::string> help;
    std::optional<std::string> windowTitle;
    // The element and up to five ancestors, outermost first.
    std::vector<std::string> path;
    std::optional<platform::ScreenRect> frame;

    // Equal only when every field is, the timestamp included: two polls of
    // one element differ; `verbalElementFingerprint` tells elements apart.
    bool operator==(const GlobalUIObservation&) const = default;

    std::string roleLabel() const;
    std::optional<std::string> subroleLabel() const;
    // The first of title, description, value and identifier, else the role.
    std::string displayTitle() const;
    // "Pointer is over Save in TextEdit." / "Focused control is …".
    std::string shortSummary() const;
    std::vector<std::string> detailLines() const;
    // Identity of the element for the dwell logic: app, role and the texts
    // that name it, but not the time, the pointer, the help or the frame.
    std::string verbalElementFingerprint() const;
    // The sentence the verbal guide speaks.
    std::string verbalNarrationText() const;
};

// The raw values "pointer" and "focusedElement"; any other text is no case.
std::string_view rawValue(GlobalUIObservation::Source source);
std::optional<GlobalUIObservation::Source> observationSourceFromRawValue(std::string_view raw);

// An "AX…" name in words: "AXMenuBarItem" → "Menu Bar Item", "myRole" →
// "my Role"; "AX" and "" stay as they are.
std::string humanizeAXName(std::string_view name);

}  // namespace qivra
