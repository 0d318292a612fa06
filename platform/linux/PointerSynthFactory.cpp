#include "platform/linux/PointerSynthFactory.h"

#include "platform/linux/X11PointerSynth.h"
#include "platform/sim/SimPointerSynth.h"

namespace qivra::platform {

std::unique_ptr<PointerSynth> makePointerSynth(Backend backend, const Clock& clock) {
    if (backend == Backend::Simulated) return std::make_unique<SimPointerSynth>(clock);
    return std::make_unique<X11PointerSynth>();
}

}  // namespace qivra::platform
