#include "platform/clipboard/ClipboardPaste.h"

namespace qivra::platform {

ClipboardRestore pasteThroughClipboard(Clipboard& clipboard, const std::string& text,
                                       const std::function<void()>& pasteKeys) {
    ClipboardRestore restore(clipboard, clipboard.snapshot());
    clipboard.setText(text);
    pasteKeys();
    return restore;
}

}  // namespace qivra::platform
