#pragma once

#include <filesystem>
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
        std::string verb;  // "list", "run", "runWithFiles" or "view"
        std::string name;
        std::optional<std::string> input;
        // runWithFiles: the files' permissions while the program ran.
        std::optional<std::filesystem::perms> inputPermissions = std::nullopt;
        std::optional<std::filesystem::perms> outputPermissions = std::nullopt;
    };

    bool available() const override { return true; }
    void scriptList(std::string output);
    void scriptRun(RunOutcome outcome);
    // Every later call fails to start with this description.
    void scriptStartFailure(std::string description);
    std::vector<Call> calls() const;

    std::variant<std::string, Failure> list() override;
    std::variant<RunOutcome, Failure> run(const std::string& name,
                                          const std::optional<std::string>& input) override;
    // A successful run writes the scripted standard output into the output
    // file; the input file's text is recorded as the call's input.
    std::variant<RunOutcome, Failure> runWithFiles(
        const std::string& name, const std::filesystem::path& outputFile,
        const std::optional<std::filesystem::path>& inputFile) override;
    std::optional<Failure> view(const std::string& name) override;

private:
    mutable std::mutex mutex_;
    std::string listOutput_;
    RunOutcome runOutcome_;
    std::optional<std::string> startFailure_;
    std::vector<Call> calls_;
};

}  // namespace qivra::platform
