#pragma once

// The threads of the test process, for tests of what starts and ends them.

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace qivra::testing {

// The threads of this process now.
inline long processThreadCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

// Whether this process comes to `count` threads within 30 s.
inline bool threadsComeTo(long count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (processThreadCount() != count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace qivra::testing
