#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "coach/core/CoachContextProvider.h"
#include "coach/core/CoachConversation.h"
#include "coach/core/CoachReplyEnrichment.h"
#include "coach/core/LLMMessage.h"

namespace tovira {

// The system message of every model request: the persona, then the host's
// manual excerpt, live summary and recent activity, and what the host
// observed on screen. The provider is asked afresh each time, on the main
// thread.
namespace CoachSystemPrompt {

// 28 lines, no line feed at the end.
const std::string& persona();

std::string build(CoachContextProvider* provider, const CoachConfig& config, std::string_view query,
                  const std::optional<CoachReplyEnrichment>& enrichment);

// The system message, then the conversation's user and assistant messages
// (stored system messages are never sent; cards and lessons neither).
std::vector<LLMMessage> messages(const CoachConversation& conversation,
                                 CoachContextProvider* provider, const CoachConfig& config,
                                 const std::optional<CoachReplyEnrichment>& enrichment);

}  // namespace CoachSystemPrompt

}  // namespace tovira
