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

// The general clipboard. Callable from any thread, and callers never hop
// for it: a backend does what needs the main thread there itself (inline
// there, else a blocking hop through the main queue). Reading another
// program's content (`types`, `read`) waits for that program, so a caller
// that can wait on a worker does not read on the main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual SeamStatus status() const = 0;
    // The plain text on the clipboard; nullopt when it holds no text.
    virtual std::optional<std::string> text() = 0;
    // Clears the clipboard and puts `text` on it as plain text.
    virtual void setText(const std::string& text) = 0;
    // The types the clipboard's owner offers, in its order; empty when the
    // clipboard is clear.
    virtual std::vector<std::string> types() = 0;
    // The bytes of one type; nullopt when the clipboard does not offer it
    // (any more) or its owner did not answer.
    virtual std::optional<std::string> read(const std::string& type) = 0;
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
    // The content to put back later with `restore`: each of the
    // restorableTypes the owner offers, read once.
    virtual ClipboardContents snapshot();
};

}  // namespace qivra::platform
