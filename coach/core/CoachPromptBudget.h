#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coach/core/CoachConfig.h"
#include "coach/core/LLMMessage.h"

namespace tovira {

// Keeps what the coach sends within what the chosen model can take: the part
// of the manual that fits a question best, and message lists cut down for the
// small context of the on-device model. Lengths count user-perceived
// characters. Pure functions, callable from any thread.
namespace CoachPromptBudget {

inline constexpr std::size_t cloudManualExcerptCharLimit = 24000;
inline constexpr std::size_t appleManualExcerptCharLimit = 1500;
inline constexpr std::size_t appleSystemCharLimit = 3000;
inline constexpr std::size_t appleTotalCharLimit = 4500;
inline constexpr std::size_t appleHistoryMessageLimit = 4;

inline constexpr std::string_view truncationNotice =
    "\n\n[Manual excerpt truncated for on-device model context.]";
inline constexpr std::string_view setupLine =
    "PREFER THESE SETUP GUIDE SECTIONS WHEN ANSWERING:\n\n";

// Cloud providers get the list unchanged; apple a short system message, the
// last four conversation messages and a bounded total.
std::vector<LLMMessage> budgetMessages(std::vector<LLMMessage> messages,
                                       CoachConfig::Provider provider);
std::size_t manualExcerptLimit(CoachConfig::Provider provider);
// The manual's sections that fit `query` best within `maxChars` (the whole
// manual when it fits).
std::string relevantManualExcerpt(std::string_view manual, std::string_view query,
                                  std::size_t maxChars);

// The body of the manual's section titled `title` (its heading without the
// "#" marks), trimmed; nothing when the manual has no such section.
std::optional<std::string> manualSection(std::string_view manual, std::string_view title);

// The question's search words, lower-cased and without stop words, in first
// appearance order (phrase words last).
std::vector<std::string> questionTokens(std::string_view query);
// The score of one manual section for a question (lower-cased inputs).
int sectionScore(std::string_view title, std::string_view body, std::string_view question,
                 const std::vector<std::string>& tokens, bool setupQuestion);
bool isSetupQuestion(std::string_view loweredQuestion);

}  // namespace CoachPromptBudget

}  // namespace tovira
