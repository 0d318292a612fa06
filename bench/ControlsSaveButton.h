#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "bench/ControlsDesktop.h"
#include "tests/support/AtspiButtons.h"

namespace qivra::bench {

// The centre of the Save button of the desktop's controls once the bus
// shows it (30 s at most); says on stderr when it never does.
inline std::optional<testing::AtspiButtons::Point> saveButtonOf(const ControlsDesktop& desktop) {
    std::optional<testing::AtspiButtons::Point> save;
    const testing::AtspiButtons screenReader;
    for (int i = 0; i < 300 && !(save = screenReader.centreOf(desktop.controls->pid(), "Save"));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!save) std::fprintf(stderr, "the controls never showed Save on the bus\n");
    return save;
}

}  // namespace qivra::bench
