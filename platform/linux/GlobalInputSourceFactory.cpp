#include "platform/linux/GlobalInputSourceFactory.h"

#include "platform/linux/X11GlobalInputSource.h"
#include "platform/sim/SimGlobalInputSource.h"

namespace qivra::platform {

std::unique_ptr<GlobalInputSource> makeGlobalInputSource(Backend backend) {
    if (backend == Backend::Simulated) return std::make_unique<SimGlobalInputSource>();
    return std::make_unique<X11GlobalInputSource>();
}

}  // namespace qivra::platform
