#include "platform/clipboard/ClipboardPaste.h"

namespace qivra::platform {

PasteOutcome pasteAndRestore(Clipboard& clipboard, const std::string& text,
                             const std::function<PostResult()>& pasteKeys, Sleeper& sleeper) {
    const ClipboardContents saved = clipboard.snapshot();
    clipboard.setText(text);
    const auto fetches = clipboard.fetchCount();
    PasteOutcome outcome{pasteKeys(), std::nullopt};
    if (outcome.keys && !fetches) {
        sleeper.sleepFor(pasteSettleTime);
    } else if (outcome.keys) {
        constexpr Duration step = std::chrono::milliseconds(10);
        for (Duration waited{}; clipboard.fetchCount() == fetches && waited < pasteFetchWait;
             waited += step)
            sleeper.sleepFor(step);
        outcome.fetched = clipboard.fetchCount() != fetches;
    }
    clipboard.restore(saved);
    return outcome;
}

}  // namespace qivra::platform
