#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// qivra-test-controls (tests/support/ControlsApp.cpp, the program at
// `program`) on the accessibility bus, writing its state to `state`.
class TestControls {
public:
    TestControls(const std::string& program, std::filesystem::path state)
        : state_(std::move(state)),
          process_({program, state_.string()}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}) {}

    pid_t pid() const { return process_.pid(); }
    // One number of its state ("saves", "clicks", …); -1 before it wrote one.
    int count(const std::string& name) const {
        const auto state =
            nlohmann::json::parse(platform::readWholeFile(state_).value_or(""), nullptr, false);
        return state.is_object() ? state.value(name, 0) : -1;
    }

private:
    std::filesystem::path state_;
    ChildProcess process_;
};

}  // namespace qivra::testing
