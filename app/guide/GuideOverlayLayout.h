#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/GlobalUIObservation.h"
#include "platform/screen/Screen.h"

namespace qivra::app {

// The texts of the information panel beside the marked element, shown as
// plain text.
struct GuidePanelTexts {
    std::string title;
    std::string appName;
    std::string role;
    // The path joined with " > "; empty when the observation has none.
    std::string path;
    std::string hint;
    // Set only while screen recording is not granted.
    std::string screenRecordingNote;
    bool operator==(const GuidePanelTexts&) const = default;
};

// What the guide overlay draws, in canvas coordinates (the canvas's top
// left is (0, 0)).
struct GuideOverlayScene {
    enum class Kind { nothing, permissionCard, marker };
    Kind kind = Kind::nothing;
    // The union of the screens in desktop coordinates: the window's frame.
    platform::ScreenRect canvas;
    // permissionCard: the card's centre; marker: the panel's centre.
    platform::ScreenPoint cardCentre;
    platform::ScreenPoint panelCentre;
    platform::ScreenPoint pointer;
    // The element's highlight, already grown to its drawn size.
    std::optional<platform::ScreenRect> highlight;
    GuidePanelTexts panel;
    bool operator==(const GuideOverlayScene&) const = default;
};

// Where the live guide overlay puts its marker, highlight, panel and card.
// Pure: the observation and the screens are in the desktop's coordinates
// (X11 root: top-left origin, y down), so a point maps to the canvas by
// subtracting the canvas's origin.
struct GuideOverlayLayout {
    static constexpr double panelWidth = 320;
    static constexpr double cardWidth = 300;
    static constexpr double markerDiameter = 46;
    static constexpr double highlightBand = 3;
    static constexpr const char* cardTitle = "Live Guide Overlay";
    static constexpr const char* cardText =
        "Accessibility is needed before Qivra can explain the control under your pointer.";
    static constexpr const char* aloudHint = "Qivra will explain this aloud after you pause here";
    static constexpr const char* hotkeyHint = "Press Super+Alt+E or ask Qivra: help me with this";
    static constexpr const char* screenRecordingNote =
        "Screen Recording is optional, but it will help future visual snapshots.";

    // The union of `screens`; nothing without a screen.
    static std::optional<platform::ScreenRect> canvas(
        const std::vector<platform::ScreenInfo>& screens);
    // The element's frame in canvas coordinates when it can be drawn: finite,
    // within reach of the desktop, and both sides greater than 1.
    static std::optional<platform::ScreenRect> usableFrame(
        const std::optional<platform::ScreenRect>& frame, const platform::ScreenRect& canvas);
    static GuideOverlayScene layout(const std::vector<platform::ScreenInfo>& screens,
                                    bool accessibilityGranted, bool screenRecordingGranted,
                                    const std::optional<GlobalUIObservation>& observation,
                                    bool narratorEnabled);
};

}  // namespace qivra::app
