#pragma once

#include <ostream>

#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// What the setup mode reports about the permissions the listen tool needs.
enum class SpeechAuthorization { notDetermined, denied, restricted, authorized, unknown };
enum class MicrophoneAccess { granted, denied, noDevice };

class SetupPermissionProbe {
public:
    virtual ~SetupPermissionProbe() = default;
    virtual SpeechAuthorization speechRecognition() = 0;
    virtual MicrophoneAccess microphone() = 0;
};

// Linux has no per-application gate for speech recognition or the
// microphone: recognition is always permitted, and the microphone is usable
// when the sound system lists a capture device.
class LinuxSetupProbe final : public SetupPermissionProbe {
public:
    SpeechAuthorization speechRecognition() override;
    MicrophoneAccess microphone() override;
};

// The one-shot permission setup: prints the status of each permission on
// `out`, then the completion lines, waits three seconds and returns the exit
// status (0).
int runPermissionSetup(std::ostream& out, SetupPermissionProbe& probe, platform::Sleeper& sleeper);

}  // namespace qivra::mcp
