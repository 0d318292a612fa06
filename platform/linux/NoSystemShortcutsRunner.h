#pragma once

#include "platform/shortcuts/SystemShortcutsRunner.h"

namespace qivra::platform {

// Linux has no system Shortcuts application: nothing is ever started and
// every call fails with the reason.
class NoSystemShortcutsRunner final : public SystemShortcutsRunner {
public:
    static constexpr const char* unavailableMessage = "Shortcuts is not available on Linux";

    bool available() const override { return false; }
    std::variant<std::string, Failure> list() override { return Failure{unavailableMessage}; }
    std::variant<RunOutcome, Failure> run(const std::string&,
                                          const std::optional<std::string>&) override {
        return Failure{unavailableMessage};
    }
    std::variant<RunOutcome, Failure> runWithFiles(
        const std::string&, const std::filesystem::path&,
        const std::optional<std::filesystem::path>&) override {
        return Failure{unavailableMessage};
    }
    std::optional<Failure> view(const std::string&) override { return Failure{unavailableMessage}; }
};

}  // namespace qivra::platform
