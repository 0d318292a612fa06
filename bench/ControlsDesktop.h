#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AccessibilityBus.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/TempFolder.h"

namespace qivra::bench {

// The desktop the accessibility benchmarks measure on: openbox, an
// accessibility bus and the controls test program (QIVRA_TEST_CONTROLS, its
// state file in a temporary folder, then `arguments`), started only once
// openbox and the bus are up.
struct ControlsDesktop {
    explicit ControlsDesktop(const std::vector<std::string>& arguments = {}) {
        if (!openbox.ready() || !bus.ready()) return;
        std::vector<std::string> argv{QIVRA_TEST_CONTROLS, stateFile().string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        controls = std::make_unique<testing::ChildProcess>(
            argv,
            std::vector<std::string>{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb"});
    }

    // Says on stderr when openbox or the bus did not start.
    bool ready() const {
        if (controls) return true;
        std::fprintf(stderr, "openbox or the accessibility bus did not start\n");
        return false;
    }
    std::filesystem::path stateFile() const { return folder / "controls.json"; }

    testing::TempFolder folder;
    const testing::Openbox openbox;
    testing::AccessibilityBus bus{10};
    std::unique_ptr<testing::ChildProcess> controls;
};

}  // namespace qivra::bench
