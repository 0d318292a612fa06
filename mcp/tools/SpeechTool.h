#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "mcp/ToolResults.h"
#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioInput.h"
#include "platform/process/ProcessGroups.h"
#include "platform/speech/SpeechCommand.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/time/Sleeper.h"

namespace qivra::mcp {

// speak, stop_speaking, listen, list_voices and list_input_devices. One
// speech at a time: a new one ends the one before. Any thread; `listen`
// blocks its caller for the recording (1 to 60 seconds) and the recognition.
class SpeechTool {
public:
    struct Setup {
        platform::SpeechCommand& command;
        platform::SpeechSynthesizer& voices;
        platform::AudioDevices& devices;
        platform::AudioInput& input;
        platform::SpeechRecognizer& recognizer;
        platform::ProcessGroups& children;
        platform::Sleeper& sleeper;                 // the recording's length
        std::function<void(std::string_view)> log;  // diagnostic lines
    };

    explicit SpeechTool(Setup setup) : setup_(std::move(setup)) {}
    // Ends a speech still running and waits until it is reaped.
    ~SpeechTool();
    SpeechTool(const SpeechTool&) = delete;
    SpeechTool& operator=(const SpeechTool&) = delete;

    ToolResult speak(const ToolArguments& arguments);
    ToolResult stopSpeaking(const ToolArguments& arguments);
    ToolResult listen(const ToolArguments& arguments);
    ToolResult listVoices(const ToolArguments& arguments);
    ToolResult listInputDevices(const ToolArguments& arguments);

private:
    Setup setup_;
    std::mutex mutex_;
    std::shared_ptr<platform::ChildProcess> speakProcess_;
};

}  // namespace qivra::mcp
