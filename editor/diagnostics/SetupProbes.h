#pragma once

#include <array>
#include <functional>
#include <string>

#include "editor/diagnostics/DiagnosticChecks.h"
#include "editor/support/SupportReportExportModel.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/DesktopPermissions.h"
#include "platform/keyboard/KeyboardLayout.h"
#include "platform/secrets/SecretStore.h"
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
    // The keyring the product keeps secrets in; none: no keyring.
    platform::SecretStore* keyring = nullptr;
};

// One permission as read: granted, else what the user can do (may be empty).
struct PermissionReading {
    bool granted = false;
    std::string remedy;
};

// The Permissions tab's five readings, in its row order (accessibility,
// screen capture, microphone, speech recognition, the keyring), each a
// probe of its own so that one that does not answer holds up no other.
// Each may wait on a bus or the display: on a worker. `probes` must
// outlive the functions.
std::array<std::function<PermissionReading()>, 5> permissionProbes(const SetupProbes& probes);

// May wait on the session's buses and the display: on a worker.
DiagnosticReadings probeDiagnostics(const SetupProbes& probes);
SupportMachineFacts readMachineFacts(const SetupProbes& probes);

}  // namespace qivra::editor
