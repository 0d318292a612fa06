#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/shortcuts/SystemShortcutsRunner.h"

namespace qivra::platform {

// A scripted shortcuts program: answers with the list output and run result
// it was given (or fails to start with `startFailure`) and records every
// call. Any thread.
class SimSystemShortcutsRunner final : public SystemShortcutsRunner {
public:
    struct Call {
        std::string verb;  // "list", "run" or "view"
        std::string name;
        std::optional<std::string> input;
    };

    void scriptList(std::string output);
    void scriptRun(RunOutcome outcome);
    // Every later call fails to start with this description.
    void scriptStartFailure(std::string description);
    std::vector<Call> calls() const;

    std::variant<std::string, Failure> list() override;
    std::variant<RunOutcome, Failure> run(const std::string& name,
                                          const std::optional<std::string>& input) override;
    std::optional<Failure> view(const std::string& name) override;

private:
    mutable std::mutex mutex_;
    std::string listOutput_;
    RunOutcome runOutcome_;
    std::optional<std::string> startFailure_;
    std::vector<Call> calls_;
};

}  // namespace qivra::platform
