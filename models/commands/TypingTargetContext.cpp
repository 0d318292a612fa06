#include "models/commands/TypingTargetContext.h"

#include <mutex>

namespace qivra {

namespace {

std::mutex mutex;
std::optional<std::string> lastBundleID;

}  // namespace

std::optional<std::string> TypingTargetContext::lastUserAppBundleID() {
    std::lock_guard lock(mutex);
    return lastBundleID;
}

void TypingTargetContext::setLastUserAppBundleID(std::optional<std::string> bundleID) {
    std::lock_guard lock(mutex);
    lastBundleID = std::move(bundleID);
}

}  // namespace qivra
