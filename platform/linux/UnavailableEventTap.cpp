#include "platform/linux/UnavailableEventTap.h"

#include <unistd.h>

namespace qivra::platform {

SeamStatus UnavailableEventTap::status() const {
    return {false, false, "Global hotkeys cannot be received on this desktop yet."};
}

std::int32_t UnavailableEventTap::ownProcessId() const {
    return static_cast<std::int32_t>(getpid());
}

}  // namespace qivra::platform
