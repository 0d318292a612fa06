#pragma once

#include "engine/GlobalUIObservation.h"

namespace qivra::testing {

// Observations as the centre makes them of the simulated desktop's Alpha
// (renamed as a test needs): its Save button under the pointer at
// (812.9, 40.2), its password field, and a control of the product itself.
inline GlobalUIObservation saveButtonIn(std::string app = "Alpha",
                                        std::optional<std::string> bundle = "org.example.Alpha") {
    GlobalUIObservation seen;
    seen.source = GlobalUIObservation::Source::pointer;
    seen.timestamp = platform::TimePoint(std::chrono::seconds(1'741'097'109));
    seen.pointerLocation = {812.9, 40.2};
    seen.appName = std::move(app);
    seen.bundleIdentifier = std::move(bundle);
    seen.role = "AXButton";
    seen.title = "Save";
    seen.windowTitle = "Main";
    seen.path = {"Main", "Toolbar", "Save"};
    seen.frame = platform::ScreenRect{20, 60, 80, 24};
    return seen;
}

// A secure field never carries its value.
inline GlobalUIObservation passwordField() {
    auto seen = saveButtonIn();
    seen.role = "AXTextField";
    seen.subrole = "AXSecureTextField";
    seen.title = "Password";
    seen.path = {"Main", "Password"};
    return seen;
}

inline GlobalUIObservation productControl() {
    return saveButtonIn("Qivra Pro", "qivra-pro");
}

}  // namespace qivra::testing
