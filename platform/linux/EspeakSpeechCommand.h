#pragma once

#include <string>

#include "platform/speech/SpeechCommand.h"

namespace qivra::platform {

// espeak-ng reading its standard input aloud on the default output, started
// through ProcessRunner with standard output and error at /dev/null.
class EspeakSpeechCommand final : public SpeechCommand {
public:
    explicit EspeakSpeechCommand(std::string program = "espeak-ng")
        : program_(std::move(program)) {}
    std::unique_ptr<ChildProcess> start(const SpeechCommandRequest& request) override;

private:
    std::string program_;
};

}  // namespace qivra::platform
