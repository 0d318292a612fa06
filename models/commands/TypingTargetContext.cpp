#include "models/commands/TypingTargetContext.h"

namespace qivra {

std::optional<std::string> TypingTargetContext::lastUserAppBundleID() const {
    std::lock_guard lock(mutex_);
    return lastBundleID_;
}

void TypingTargetContext::setLastUserAppBundleID(std::optional<std::string> bundleID) {
    std::lock_guard lock(mutex_);
    lastBundleID_ = std::move(bundleID);
}

}  // namespace qivra
