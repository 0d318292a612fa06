#include "platform/linux/KeySynthFactory.h"

#include "platform/linux/X11KeySynth.h"
#include "platform/sim/SimKeySynth.h"

namespace qivra::platform {

std::unique_ptr<KeySynth> makeKeySynth(Backend backend, const Clock& clock,
                                       std::shared_ptr<OwnKeyEvents> ownKeys) {
    if (backend == Backend::Simulated) return std::make_unique<SimKeySynth>(clock);
    return std::make_unique<X11KeySynth>(std::move(ownKeys));
}

}  // namespace qivra::platform
