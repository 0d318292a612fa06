#pragma once

#include <functional>
#include <string>

#include "platform/clipboard/Clipboard.h"

namespace qivra::platform {

// Puts everything the clipboard held back, once: the second half of a paste
// through the clipboard. Run it when the target has had time to read the
// pasted text (targets read the clipboard after the key, asynchronously).
class ClipboardRestore {
public:
    ClipboardRestore(Clipboard& clipboard, ClipboardContents saved,
                     std::optional<std::int64_t> fetches)
        : clipboard_(&clipboard), saved_(std::move(saved)), fetches_(fetches) {}
    // Every type that was there, in its order; an empty clipboard is left
    // empty, so the pasted text (a password, say) does not stay behind.
    void operator()() const { clipboard_->restore(saved_); }
    // Whether another application has fetched the pasted text yet; true when
    // the clipboard cannot tell. Any thread.
    bool fetched() const { return !fetches_ || clipboard_->fetchCount() != fetches_; }

private:
    Clipboard* clipboard_;
    ClipboardContents saved_;
    std::optional<std::int64_t> fetches_;  // the fetch count once the text was set
};

// Enters `text` where the keyboard focus is by pasting it: keeps every type
// on the clipboard (text, images, files, rich text), puts `text` there as
// plain text and calls `pasteKeys`, which posts the paste key stroke with
// whatever waits its caller wants. The caller runs the returned restore.
ClipboardRestore pasteThroughClipboard(Clipboard& clipboard, const std::string& text,
                                       const std::function<void()>& pasteKeys);

}  // namespace qivra::platform
