#pragma once

#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// The general clipboard, plain text only. Callable from any thread: a backend
// does its work on the main thread itself (inline there, else a blocking hop
// through the main queue), so callers never hop for it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual SeamStatus status() const = 0;
    // The plain text on the clipboard; nullopt when it holds no text.
    virtual std::optional<std::string> text() = 0;
    // Clears the clipboard and puts `text` on it as plain text.
    virtual void setText(const std::string& text) = 0;
};

}  // namespace qivra::platform
