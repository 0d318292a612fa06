#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// Everything on the clipboard: each type it offers (a MIME type such as
// "text/plain" or "image/png") with its bytes, in the owner's
// order.
using ClipboardContents = std::vector<std::pair<std::string, std::string>>;

// The MIME type of plain text (UTF-8) as the clipboard seams store it.
inline constexpr const char* plainTextType = "text/plain";
// The MIME types rich text comes as.
inline constexpr const char* rtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// The general clipboard. Callable from any thread: a backend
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
    // Every type on the clipboard, to put back later with `restore`.
    virtual ClipboardContents snapshot() = 0;
    // Clears the clipboard and puts `contents` on it; empty leaves it clear.
    virtual void restore(const ClipboardContents& contents) = 0;
    // A number that moves whenever the clipboard's content changes (another
    // application copying, or our own writes); compare, never count.
    virtual std::int64_t changeCount() = 0;
    // A number that moves each time another application fetches what this
    // process last put on the clipboard (a paste target reading it);
    // nullopt when the backend cannot tell. Compare, never count.
    virtual std::optional<std::int64_t> fetchCount() { return std::nullopt; }

    // The plain text; else the text of RTF on the clipboard when that is
    // not empty; else nothing.
    std::optional<std::string> plainText();
};

}  // namespace qivra::platform
