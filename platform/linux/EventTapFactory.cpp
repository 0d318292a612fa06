#include "platform/linux/EventTapFactory.h"

#include <unistd.h>

#include "platform/linux/X11EventTap.h"
#include "platform/sim/SimEventTap.h"

namespace qivra::platform {

std::unique_ptr<EventTap> makeEventTap(Backend backend, EventLoop& loop,
                                       std::shared_ptr<OwnKeyEvents> ownKeys) {
    if (backend == Backend::Simulated)
        return std::make_unique<SimEventTap>(loop, static_cast<std::int32_t>(getpid()));
    return std::make_unique<X11EventTap>(std::move(ownKeys));
}

}  // namespace qivra::platform
