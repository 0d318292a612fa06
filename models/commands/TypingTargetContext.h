#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace qivra {

// The application, other than this product, that the user last worked in:
// where typing and menu commands go when this product itself is in front.
// The engine owns it and writes it on the main thread; the plugins receive
// it and read it on the executor's threads, so reads and writes are atomic
// with respect to each other.
class TypingTargetContext {
public:
    std::optional<std::string> lastUserAppBundleID() const;
    void setLastUserAppBundleID(std::optional<std::string> bundleID);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> lastBundleID_;
};

}  // namespace qivra
