#pragma once

#include <string>

#include "editor/diagnostics/DiagnosticChecks.h"
#include "editor/support/SupportReportExportModel.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/keyboard/KeyboardLayout.h"
#include "platform/speech/SpeechPermissionProbe.h"

namespace qivra::editor {

// The seams the setup checks and the support report read the machine
// through; the program hands in its chosen backends.
struct SetupProbes {
    const platform::Accessibility& accessibility;
    // None: no speech backend, so nothing granted.
    platform::SpeechPermissionProbe* speech = nullptr;
    platform::DesktopPermissions& desktop;
    const platform::KeyboardLayout& keyboard;
    // The system's description and architecture (Linux: os-release, uname).
    std::string operatingSystem;
    std::string architecture;
};

// May wait on the session's buses and the display: on a worker.
DiagnosticReadings probeDiagnostics(const SetupProbes& probes);
SupportMachineFacts readMachineFacts(const SetupProbes& probes);

}  // namespace qivra::editor
