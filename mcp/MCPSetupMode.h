#pragma once

#include <ostream>

#include "platform/speech/SpeechPermissionProbe.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// The one-shot permission setup: asks `probe` for each permission the listen
// tool needs, prints its status (with the probe's remedy where it is
// missing) on `out`, then the completion lines, waits three seconds and
// returns the exit status (0).
int runPermissionSetup(std::ostream& out, platform::SpeechPermissionProbe& probe,
                       platform::Sleeper& sleeper);

}  // namespace qivra::mcp
