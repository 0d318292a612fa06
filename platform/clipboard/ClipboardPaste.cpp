#include "platform/clipboard/ClipboardPaste.h"

namespace qivra::platform {

ClipboardRestore pasteThroughClipboard(Clipboard& clipboard, const std::string& text,
                                       const std::function<void()>& pasteKeys) {
    ClipboardContents saved = clipboard.snapshot();
    clipboard.setText(text);
    ClipboardRestore restore(clipboard, std::move(saved), clipboard.fetchCount());
    pasteKeys();
    return restore;
}

}  // namespace qivra::platform
