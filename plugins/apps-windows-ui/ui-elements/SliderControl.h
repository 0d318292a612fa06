#pragma once

#include "models/AnyCodable.h"
#include "models/commands/PluginResult.h"
#include "platform/script/ScriptHost.h"
#include "plugins/apps-windows-ui/accessibility/ElementActions.h"
#include "plugins/apps-windows-ui/ui-elements/ElementSearch.h"

namespace qivra::plugins {

// Moves a slider of another application to a value typed as a fraction
// (0.3), a percentage (30, "30%") or a number with a unit ("30 (percent)"):
// by writing its value, else by stepping it, else by clicking its track;
// and sets the output volume with the script host when the command aims at
// it and no slider could be set.
//
// Threads: setSlider and setOutputVolume on a worker (each accessibility
// step hops to the main thread; the pauses sleep the worker);
// isOutputVolumeTarget on the main thread.
class SliderControl {
public:
    static constexpr double toleranceFactor = 0.04;
    static constexpr double stepToleranceFactor = 0.03;
    static constexpr double toleranceFloor = 0.02;
    static constexpr int maxSteps = 80;
    static constexpr double stepPause = 0.015;
    static constexpr double smallestRange = 0.0001;
    static constexpr double afterTrackClick = 0.08;
    static constexpr const char* notSet =
        "Could not set that slider. Try a value between 0 and 1, or 0–100.";
    static constexpr const char* volumeNotSet = "Could not set output volume.";

    SliderControl(ElementActions& actions, ElementSearch& search, platform::ScriptHost& scripts);

    // "value", then "Value": a number, else the first word of the text
    // without "%" as a number; 0 when neither.
    static double requestedSliderValue(const AnyCodableMap& data);
    // v above 1 is a percentage (capped at 100), 0…1 a fraction; else 0.
    static double fraction(double value);
    // The exact script that sets the output volume to `level` and unmutes it.
    static std::string outputVolumeScript(int level);

    PluginResult setSlider(const platform::AXElement& element, const AnyCodableMap& data,
                           const std::stop_token& stop);
    bool isOutputVolumeTarget(const AnyCodableMap& data);
    PluginResult setOutputVolume(const AnyCodableMap& data);

private:
    std::optional<double> number(const platform::AXElement& slider, const char* attribute);
    bool setNumericValue(const platform::AXElement& slider, double goal);
    bool stepSlider(const platform::AXElement& slider, double goal, const std::stop_token& stop);
    bool clickSlider(const platform::AXElement& slider, double fraction,
                     const std::stop_token& stop);

    ElementActions& actions_;
    ElementSearch& search_;
    platform::ScriptHost& scripts_;
};

}  // namespace qivra::plugins
