#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// Byte offsets of the first and last audible samples in `bytes`, 16-bit
// mono samples from `offset` on; none when nothing is audible.
inline std::optional<std::pair<std::size_t, std::size_t>> audibleSpan(const std::string& bytes,
                                                                      std::size_t offset = 0) {
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = offset; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + i, 2);
        if (std::abs(sample) > 300) {
            if (!first) first = i;
            last = i;
        }
    }
    if (!first) return std::nullopt;
    return std::pair(*first, last);
}

inline std::string recordedBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Seconds from the first to the last audible sample of a file of 16-bit
// mono samples at 22,050 Hz that start at `offset`.
inline double audibleSeconds(const std::filesystem::path& file, std::size_t offset = 0) {
    const auto span = audibleSpan(recordedBytes(file), offset);
    return span ? double(span->second - span->first) / 2 / 22050 : 0;
}

// Seconds of such a file after its last audible sample: all of it when
// nothing is audible.
inline double silenceAfterSound(const std::filesystem::path& file) {
    const std::string bytes = recordedBytes(file);
    const auto span = audibleSpan(bytes);
    return double(bytes.size() - (span ? span->second + 2 : 0)) / 2 / 22050;
}

// What the first speaker of a PulseServer plays, recorded from its monitor
// into `file` in the form audibleSeconds reads. A null sink's monitor gives
// silence while nothing plays, so the file grows from the start.
class MonitorRecording {
public:
    explicit MonitorRecording(std::filesystem::path file)
        : file_(std::move(file)),
          recorder_({"parec", "--device=first.monitor", "--format=s16le", "--rate=22050",
                     "--channels=1", "--raw", "--latency-msec=20", "--file-format=raw",
                     file_.string()}) {}

    // Waits (up to `seconds`) until `done` holds, looking every 10 ms.
    static bool waitFor(const std::function<bool()>& done, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Waits until the recorder writes: a tenth of a second recorded.
    bool started(int seconds = 30) const {
        return waitFor(
            [&] {
                std::error_code ignored;
                const auto size = std::filesystem::file_size(file_, ignored);
                return !ignored && size >= 4410;
            },
            seconds);
    }
    double audible() const { return audibleSeconds(file_); }
    // Ends the recorder; the file then holds all it heard.
    void stop() { recorder_.stop(SIGINT); }

private:
    std::filesystem::path file_;
    ChildProcess recorder_;
};

}  // namespace qivra::testing
