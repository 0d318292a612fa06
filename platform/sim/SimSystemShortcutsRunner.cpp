#include "platform/sim/SimSystemShortcutsRunner.h"

#include <fstream>

#include "platform/files/AtomicFile.h"

namespace qivra::platform {

void SimSystemShortcutsRunner::scriptList(std::string output) {
    std::lock_guard lock(mutex_);
    listOutput_ = std::move(output);
}

void SimSystemShortcutsRunner::scriptRun(RunOutcome outcome) {
    std::lock_guard lock(mutex_);
    runOutcome_ = std::move(outcome);
}

void SimSystemShortcutsRunner::scriptStartFailure(std::string description) {
    std::lock_guard lock(mutex_);
    startFailure_ = std::move(description);
}

std::vector<SimSystemShortcutsRunner::Call> SimSystemShortcutsRunner::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::variant<std::string, SystemShortcutsRunner::Failure> SimSystemShortcutsRunner::list() {
    std::lock_guard lock(mutex_);
    calls_.push_back({"list", {}, std::nullopt});
    if (startFailure_) return Failure{*startFailure_};
    return listOutput_;
}

std::variant<SystemShortcutsRunner::RunOutcome, SystemShortcutsRunner::Failure>
SimSystemShortcutsRunner::run(const std::string& name, const std::optional<std::string>& input) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"run", name, input});
    if (startFailure_) return Failure{*startFailure_};
    return runOutcome_;
}

std::variant<SystemShortcutsRunner::RunOutcome, SystemShortcutsRunner::Failure>
SimSystemShortcutsRunner::runWithFiles(const std::string& name,
                                       const std::filesystem::path& outputFile,
                                       const std::optional<std::filesystem::path>& inputFile) {
    std::lock_guard lock(mutex_);
    Call call{"runWithFiles", name, std::nullopt};
    std::error_code error;
    if (inputFile) {
        call.input = readWholeFile(*inputFile);
        call.inputPermissions = std::filesystem::status(*inputFile, error).permissions();
    }
    if (std::filesystem::exists(outputFile, error))
        call.outputPermissions = std::filesystem::status(outputFile, error).permissions();
    calls_.push_back(std::move(call));
    if (startFailure_) return Failure{*startFailure_};
    if (runOutcome_.exitStatus == 0) {
        std::ofstream out(outputFile, std::ios::binary | std::ios::trunc);
        out << runOutcome_.standardOutput;
    }
    return RunOutcome{runOutcome_.exitStatus, {}, runOutcome_.standardError};
}

std::optional<SystemShortcutsRunner::Failure> SimSystemShortcutsRunner::view(
    const std::string& name) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"view", name, std::nullopt});
    if (startFailure_) return Failure{*startFailure_};
    return std::nullopt;
}

}  // namespace qivra::platform
