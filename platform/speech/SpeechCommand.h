#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/ProcessRunner.h"

namespace qivra::platform {

struct SpeechCommandRequest {
    std::string text;  // given on the command's standard input
    std::optional<std::string> voice;
    std::optional<std::int64_t> rate;  // words per minute
    // "NAME=value" entries; none: this process's.
    std::optional<std::vector<std::string>> environment = std::nullopt;
    ProcessGroups* groups = nullptr;  // told of the command's group until it is reaped
};

// The command line of espeak-ng for `request`: "--stdin", then "-v" and the
// voice, then "-s" and the rate, each when given.
std::vector<std::string> speechCommandArguments(const SpeechCommandRequest& request);

// The system's speech command: a program that reads text aloud and ends when
// it has spoken it. It never writes into this process's standard output.
// Any thread.
class SpeechCommand {
public:
    virtual ~SpeechCommand() = default;
    // Throws std::system_error when the command cannot be started.
    virtual std::unique_ptr<ChildProcess> start(const SpeechCommandRequest& request) = 0;
};

}  // namespace qivra::platform
