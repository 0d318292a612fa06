#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/keyboard/KeySynth.h"
#include "platform/linux/OwnKeyEvents.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// Built into QivraPlatformLinux, which holds both backends. The simulated
// one stamps what it records with `clock`; the desktop's notes each key it
// posts in `ownKeys`, which the process's event taps share.
std::unique_ptr<KeySynth> makeKeySynth(Backend backend, const Clock& clock,
                                       std::shared_ptr<OwnKeyEvents> ownKeys);

}  // namespace qivra::platform
