#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/pointer/PointerSynth.h"
#include "platform/time/Clock.h"

namespace qivra::platform {

// Built into QivraPlatformLinux, which holds both backends. The simulated
// one stamps what it records with `clock`.
std::unique_ptr<PointerSynth> makePointerSynth(Backend backend, const Clock& clock);

}  // namespace qivra::platform
