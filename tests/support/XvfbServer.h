#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/ChildProcess.h"

namespace qivra::testing {

// An X server of the test's own, so the test can take it away and bring it
// back. Ready when constructed; ended by its PID.
class XvfbServer {
public:
    // On display `number`, or on the first free one.
    explicit XvfbServer(std::optional<int> number = std::nullopt) {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe");
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> argv{"Xvfb"};
        if (number) argv.push_back(":" + std::to_string(*number));
        for (const char* arg : {"-displayfd", "", "-nolisten", "tcp", "-screen", "0", "640x480x24"})
            argv.emplace_back(arg);
        argv[number ? 3 : 2] = std::to_string(ends[1]);
        process_ = std::make_unique<ChildProcess>(argv);
        close(ends[1]);
        // The server writes its number once it accepts connections.
        std::string text;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            text += c;
        close(ends[0]);
        if (text.empty()) throw std::runtime_error("Xvfb did not start");
        number_ = std::stoi(text);
    }

    int number() const { return number_; }
    std::string display() const { return ":" + std::to_string(number_); }
    void stop() { process_->stop(SIGKILL); }

private:
    std::unique_ptr<ChildProcess> process_;
    int number_ = 0;
};

}  // namespace qivra::testing
