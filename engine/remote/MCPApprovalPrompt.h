#pragma once

// What the approval prompt and its confirmation say: every argument of the
// call whole, every step of a batch with its tool and arguments, and the
// buttons the user may answer with.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/remote/MCPApprovalMessages.h"
#include "platform/alerts/AlertPresenter.h"

namespace qivra::remote {

inline constexpr const char* allowOnceButton = "Allow Once";
inline constexpr const char* alwaysAllowButton = "Always Allow";
// How long a prompt takes no input after it appears.
inline constexpr std::chrono::milliseconds approvalInputGuard = std::chrono::seconds(1);

// `text` as the lines the prompt shows: split at every line break (CR LF,
// LF, NEL, the Unicode line and paragraph separators), other control
// characters as their visible symbols (a lone CR as "␍") and the marks that
// reorder text as "⟨U+202E⟩", so that nothing of it hides or moves.
std::vector<std::string> shownLines(std::string_view text);

// The approval prompt. A batch (perform_actions) is offered no "Always
// Allow": the steps change with every call.
platform::Alert approvalAlert(const MCPApprovalRequest& request);
platform::Alert alwaysAllowConfirmation(const std::string& tool);

}  // namespace qivra::remote
