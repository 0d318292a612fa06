#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// A private PulseAudio daemon: two null sinks ("First", "Second"), a
// microphone fed from a pipe of 16-bit samples in `mic` format (16 kHz mono
// unless told otherwise) and any `moreModules` ("module-name arguments").
// Clients of this process reach it through PULSE_SERVER; stopped by its PID.
class PulseServer {
public:
    explicit PulseServer(platform::AudioFormat mic = {16000, 1},
                         const std::vector<std::string>& moreModules = {})
        : daemon_(
              arguments({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                         "--use-pid-file=no", "-F", "/dev/null",
                         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
                         "--load=module-null-sink sink_name=first "
                         "sink_properties=device.description=First",
                         "--load=module-null-sink sink_name=second "
                         "sink_properties=device.description=Second",
                         "--load=module-pipe-source source_name=mic file=" + pipe() +
                             " format=s16le rate=" + std::to_string(mic.sampleRate) +
                             " channels=" + std::to_string(mic.channels) +
                             " "
                             "source_properties=device.description=Microphone"},
                        moreModules),
              {"HOME=" + folder_.path().string(), "XDG_RUNTIME_DIR=" + folder_.path().string()},
              (folder_ / "pulseaudio.log").string()) {
        setenv("PULSE_SERVER", ("unix:" + socket()).c_str(), 1);
        for (int i = 0; i < 200 && platform::PosixProcessRunner()
                                       .run({{"pactl", "info"}, platform::seconds(10)})
                                       .output.empty();
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~PulseServer() { daemon_.stop(); }
    std::string socket() const { return (folder_ / "native").string(); }
    std::string pipe() const { return (folder_ / "mic").string(); }
    const TempFolder& folder() const { return folder_; }
    // How many streams record from the daemon's sources now.
    int recordingStreams() const {
        const std::string list =
            platform::PosixProcessRunner()
                .run({{"pactl", "list", "short", "source-outputs"}, platform::seconds(10)})
                .output;
        return int(std::count(list.begin(), list.end(), '\n'));
    }
    // The daemon's process (a test may stop it to stand for a server that
    // does not answer).
    pid_t pid() const { return daemon_.pid(); }

private:
    static std::vector<std::string> arguments(std::vector<std::string> daemon,
                                              const std::vector<std::string>& moreModules) {
        for (const auto& module : moreModules)
            daemon.push_back("--load=" + module);
        return daemon;
    }

    TempFolder folder_;
    ChildProcess daemon_;
};

}  // namespace qivra::testing
