#pragma once

#include <optional>
#include <string>

#include "models/EntityID.h"
#include "models/channels/ChannelMessage.h"
#include "models/channels/ChannelStore.h"
#include "models/store/DataStore.h"

namespace qivra {

// What a channel message asks for, decided against the channel settings and
// the user's shortcuts.
struct MessageDecision {
    // The answer for the sender; nothing when the message is not meant for us.
    std::optional<std::string> reply;
    // The sender passed the allow-list (only such senders ever get a reply).
    bool senderAllowed = false;
    // The active shortcut the message names, to be run.
    std::optional<EntityID> shortcut;
    // A command refused because it came `late`.
    bool tooLate = false;
};

inline constexpr const char* tooLateReply = "This command arrived too late and was not run.";

// Senders are matched by their identifier only, ignoring case: a display
// name is chosen by the sender and proves nothing. Logs refused senders. A
// command that arrived `late` (sent long before it was read, as while the
// computer was off) is answered and never run: its sender may no longer want it.
MessageDecision decideMessage(const ChannelStore& settings, const ChannelMessage& message,
                              const DataStore& store, bool late = false);

}  // namespace qivra
