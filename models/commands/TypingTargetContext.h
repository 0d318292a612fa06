#pragma once

#include <optional>
#include <string>

namespace qivra {

// The application, other than this product, that the user last worked in:
// where typing and menu commands go when this product itself is in front.
// The engine writes it on the main thread while plugins read it on the
// executor's thread, so reads and writes are atomic with respect to each other.
class TypingTargetContext {
public:
    static std::optional<std::string> lastUserAppBundleID();
    static void setLastUserAppBundleID(std::optional<std::string> bundleID);
};

}  // namespace qivra
