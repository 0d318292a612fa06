#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/PostResult.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/time/Sleeper.h"

namespace qivra::platform {

// What a paste answers when the window in front never read the text.
inline constexpr const char* pasteNotTakenText =
    "The window in front did not take the pasted text.";
// How long a paste target may take to fetch the text: a busy one reads the
// clipboard well after the key.
inline constexpr Duration pasteFetchWait = std::chrono::seconds(2);
// How long the text stays on a clipboard that cannot tell fetches.
inline constexpr Duration pasteSettleTime = std::chrono::milliseconds(500);

// What became of a paste: the key stroke, and whether the target fetched
// the text (nullopt when the clipboard cannot tell).
struct PasteOutcome {
    PostResult keys = PostResult::posted();
    std::optional<bool> fetched;

    // The keys were posted and nothing says the text stayed unread.
    bool taken() const { return keys && fetched != false; }
};

// Enters `text` where the keyboard focus is by pasting it: keeps what the
// clipboard holds (its snapshot: the restorable types only, read on the
// calling worker, so a large picture another program owns never holds up
// the main thread), puts `text` there as plain text, lets `pasteKeys` post
// the paste stroke, then waits until the target has fetched the text (at
// most pasteFetchWait; a clipboard that cannot tell, pasteSettleTime) and
// puts everything back. An empty clipboard is left empty, so the text (a
// password, say) does not stay behind. The calling worker waits and reads
// the clipboard, and only when a paste is made; never call it on the main
// thread, which serves the target's fetch.
PasteOutcome pasteAndRestore(Clipboard& clipboard, const std::string& text,
                             const std::function<PostResult()>& pasteKeys, Sleeper& sleeper);

}  // namespace qivra::platform
