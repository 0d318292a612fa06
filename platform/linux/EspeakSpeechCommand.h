#pragma once

#include <string>

#include "platform/speech/SpeechCommand.h"
#include "platform/speech/SpeechRecognizer.h"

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

// Until an on-device recognizer is part of the product, Linux has none for
// any language.
class NoSpeechRecognizer final : public SpeechRecognizer {
public:
    bool supports(const std::string&) override { return false; }
    bool isAvailable(const std::string&) override { return false; }
    bool recognizesOnDevice(const std::string&) override { return false; }
    std::unique_ptr<RecognitionTask> start(const std::string&,
                                           std::function<void(const RecognitionEvent&)>) override {
        return nullptr;
    }
};

}  // namespace qivra::platform
