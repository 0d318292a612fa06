#pragma once

#include "platform/process/ProcessRunner.h"

namespace qivra::platform {

// Waits for the child `pid` on a thread of its own, so a started program
// that outlives its use leaves no zombie behind.
void reapWhenDone(std::int32_t pid);

// Real children through posix_spawn (forkpty for a terminal's shell), with
// the clean start the seam promises. `run` waits for the child's exit on a
// pidfd beside its two pipes, so it returns as soon as the child is gone.
// Any thread.
class PosixProcessRunner final : public ProcessRunner {
public:
    ProcessResult run(const ProcessRequest& request, std::stop_token stop = {}) const override;
    std::int32_t start(
        const std::vector<std::string>& arguments,
        std::optional<std::vector<std::string>> environment = std::nullopt) const override;
    std::unique_ptr<ChildProcess> launch(const ProcessRequest& request,
                                         std::string input) const override;
    TerminalChild startInTerminal(const ProcessRequest& request, unsigned short rows,
                                  unsigned short columns) const override;
};

}  // namespace qivra::platform
