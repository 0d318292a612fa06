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
};

// Senders are matched by their identifier only, ignoring case: a display
// name is chosen by the sender and proves nothing. Logs refused senders.
MessageDecision decideMessage(const ChannelStore& settings, const ChannelMessage& message,
                              const DataStore& store);

}  // namespace qivra
