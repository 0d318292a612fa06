#include "platform/sim/SimGlobalInputSource.h"

#include <utility>

namespace qivra::platform {

SeamStatus SimGlobalInputSource::status() const {
    if (available_) return {true, true, {}};
    return {false, false, "Recording needs an X11 session."};
}

bool SimGlobalInputSource::start(Handler handler) {
    if (!available_) return false;
    handler_ = std::move(handler);
    return true;
}

bool SimGlobalInputSource::deliver(const GlobalInput& input) {
    if (!handler_) return false;
    // A copy: the handler may stop the source.
    const auto handler = handler_;
    handler(input);
    return true;
}

}  // namespace qivra::platform
