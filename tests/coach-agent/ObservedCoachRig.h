#pragma once

#include "engine/GlobalUIObservationCenter.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "platform/time/MonotonicClock.h"
#include "tests/coach-agent/CoachAgentRig.h"

namespace qivra::testing {

// The coach's tools on the simulated desktop without Alpha's cycle, and the
// observation centre polling that desktop on a virtual loop, the pointer
// placed through `pointer`.
struct ObservedCoachRig {
    CoachAgentRig rig{CoachAgentRig::withoutCycle()};
    platform::VirtualTimeLoop loop;
    platform::SimPointerSynth pointer{loop};
    platform::SimDesktopPermissions permissions;
    platform::SteadyClock monotonic;
    DebugLog debugLog{rig.root.path() / "logs", loop};
    GlobalUIObservationCenter centre{{*rig.desktop.accessibility, permissions,
                                      *rig.desktop.workspace, *rig.desktop.windows, pointer, loop,
                                      monotonic, debugLog}};
};

}  // namespace qivra::testing
