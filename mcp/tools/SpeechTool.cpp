#include "mcp/tools/SpeechTool.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <stop_token>
#include <system_error>
#include <thread>

#include "mcp/tools/ChildEnvironment.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"

namespace qivra::mcp {

namespace {

constexpr double shortestListen = 1, longestListen = 60;

std::size_t wordCount(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

// Set by the recognition's events, read by the waiting call.
struct ListenState {
    std::mutex mutex;
    std::condition_variable changed;
    std::string transcription;
    std::optional<std::string> recognitionError;
    bool isFinalReceived = false;
    bool taskDone = false;
    std::stop_source ended;  // cuts the recording's wait short
};

std::string counters(int buffers, float peak) {
    char text[96];
    std::snprintf(text, sizeof text, "(buffers: %d, peak_audio_level: %.4f)", buffers,
                  static_cast<double>(peak));
    return text;
}

}  // namespace

SpeechTool::~SpeechTool() {
    std::lock_guard lock(mutex_);
    if (speakProcess_ && speakProcess_->signal(SIGTERM)) speakProcess_->waitForExit();
}

ToolResult SpeechTool::speak(const ToolArguments& arguments) {
    const auto text = stringArgument("text", arguments);
    if (!text || text->empty())
        return toolErrorResult("Required parameter: text (non-empty string)", "TOOL_FAILED");
    platform::SpeechCommandRequest request{*text, stringArgument("voice", arguments),
                                           intArgument("rate", arguments), childEnvironment(),
                                           &setup_.children};
    const bool wait = boolArgument("wait", arguments).value_or(true);
    std::shared_ptr<platform::ChildProcess> process;
    {
        // The lock covers the start too, so two calls never both live on.
        std::lock_guard lock(mutex_);
        if (speakProcess_) speakProcess_->signal(SIGTERM);
        try {
            process = setup_.command.start(request);
        } catch (const std::system_error& error) {
            return toolErrorResult(std::string("Failed to start speech: ") + error.what(),
                                   "TOOL_FAILED");
        }
        speakProcess_ = process;
    }
    const auto characters = std::to_string(platform::graphemeCount(*text));
    if (!wait)
        return toolTextResult("Speaking " + characters +
                              " characters in background. Use stop_speaking to interrupt.");
    process->waitForExit();
    return toolTextResult("Spoke " + std::to_string(wordCount(*text)) + " words (" + characters +
                          " characters)");
}

ToolResult SpeechTool::stopSpeaking(const ToolArguments&) {
    std::lock_guard lock(mutex_);
    if (speakProcess_ && speakProcess_->signal(SIGTERM)) {
        // Answered once the speaker has gone, not while it may still sound.
        speakProcess_->waitForExit();
        speakProcess_.reset();
        return toolTextResult("Speech stopped.");
    }
    return toolTextResult("No speech in progress.");
}

ToolResult SpeechTool::listen(const ToolArguments& arguments) {
    // The catalogue promises 1-60: the microphone never stays open longer.
    const double duration = std::clamp(doubleArgument("duration", arguments).value_or(5),
                                       shortestListen, longestListen);
    const auto language = stringArgument("language", arguments).value_or("en-US");
    auto log = [&](const std::string& line) {
        if (setup_.log) setup_.log("[SpeechTool] " + line);
    };
    log("listen: duration=" + std::to_string(duration) + ", language=" + language);
    auto& recognizer = setup_.recognizer;
    if (!recognizer.supports(language))
        return toolErrorResult("Speech recognizer not available for language: " + language,
                               "TOOL_FAILED");
    if (!recognizer.isAvailable(language)) {
        // A recognizer that knows the remedy (a model to install) says it.
        const auto reason = recognizer.unavailableReason(language);
        return toolErrorResult(
            reason.empty() ? "Speech recognizer is temporarily unavailable. Try again shortly."
                           : reason,
            "TOOL_FAILED");
    }
    log("Setting up audio engine...");
    std::stop_source recording;
    auto opened = setup_.input.openCapture(recording.get_token());
    if (auto* failure = std::get_if<std::string>(&opened))
        return toolErrorResult("Failed to start audio capture: " + *failure + ". " +
                                   "Ensure Microphone permission is granted.",
                               "TOOL_FAILED");
    auto capture = std::move(std::get<std::unique_ptr<platform::AudioCapture>>(opened));
    const auto format = capture->format();
    log("Audio format: " + std::to_string(format.sampleRate) + "Hz, " +
        std::to_string(format.channels) + "ch");
    if (format.sampleRate <= 0 || format.channels <= 0)
        return toolErrorResult(
            "No audio input device found. Ensure a microphone is connected and Microphone "
            "permission is granted.",
            "TOOL_FAILED");

    auto state = std::make_shared<ListenState>();
    auto task = recognizer.start(language, [state, log](const platform::RecognitionEvent& event) {
        if (event.text)
            log("Partial result: '" + *event.text +
                "' (isFinal: " + (event.isFinal ? "true" : "false") + ")");
        if (event.error) log("Recognition error: " + *event.error);
        bool done = false;
        {
            std::lock_guard lock(state->mutex);
            if (event.text) state->transcription = *event.text;
            if (event.text && event.isFinal && !state->taskDone)
                done = state->isFinalReceived = state->taskDone = true;
            if (event.error && !state->isFinalReceived && !state->taskDone) {
                state->recognitionError = *event.error;
                done = state->taskDone = true;
            }
        }
        if (done) {
            state->ended.request_stop();
            state->changed.notify_all();
        }
    });
    if (!task)
        return toolErrorResult("Speech recognizer not available for language: " + language,
                               "TOOL_FAILED");
    log("Audio engine started. Listening for " + std::to_string(duration) + "s...");
    log(std::string("On-device recognition: ") +
        (recognizer.recognizesOnDevice(language) ? "true" : "false"));

    // The tap: counts and peak are written here and read once it has ended.
    std::atomic<int> buffers = 0;
    std::atomic<float> peak = 0.0f;
    std::jthread tap([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            auto read = capture->read();
            auto* samples = std::get_if<std::vector<float>>(&read);
            if (!samples) break;
            ++buffers;
            float highest = peak.load();
            for (std::size_t i = 0; i < samples->size();
                 i += static_cast<std::size_t>(format.channels))
                highest = std::max(highest, std::fabs((*samples)[i]));
            peak = highest;
            task->append(*samples, format);
        }
    });
    setup_.sleeper.sleepFor(platform::seconds(duration), state->ended.get_token());
    recording.request_stop();
    tap.request_stop();
    tap.join();
    log("Duration elapsed. Buffers captured: " + std::to_string(buffers.load()) +
        ", peak level: " + std::to_string(peak.load()));
    task->finish();

    std::unique_lock lock(state->mutex);
    state->changed.wait_for(lock, recognizer.finalResultGrace(), [&] { return state->taskDone; });
    const auto countersText = counters(buffers.load(), peak.load());
    const std::string noSpeech = "No speech detected during " +
                                 std::to_string(static_cast<long long>(duration)) +
                                 "s of listening. " + countersText;
    if (!state->taskDone) {
        log("Recognition timed out. Buffers: " + std::to_string(buffers.load()) +
            ", peak: " + std::to_string(peak.load()));
        task->cancel();
        return toolTextResult(noSpeech);
    }
    log("Recognition done: text='" + state->transcription +
        "', error=" + state->recognitionError.value_or("none") +
        ", buffers=" + std::to_string(buffers.load()) + ", peak=" + std::to_string(peak.load()));
    if (!state->transcription.empty())
        return toolJsonResult({{"text", state->transcription},
                               {"duration_seconds", duration},
                               {"language", language},
                               {"on_device", recognizer.recognizesOnDevice(language)},
                               {"audio_buffers", buffers.load()},
                               {"peak_audio_level", peak.load()}});
    if (!state->recognitionError) return toolTextResult(noSpeech);
    return toolTextResult("Listen result: no speech recognized. Error: " +
                          *state->recognitionError + " " + countersText);
}

ToolResult SpeechTool::listVoices(const ToolArguments& arguments) {
    const auto filter = stringArgument("language", arguments);
    const auto wanted = filter ? std::optional(platform::lowercased(*filter)) : std::nullopt;
    nlohmann::json voices = nlohmann::json::array();
    for (const auto& voice : setup_.voices.voices()) {
        const auto language = voice.language.empty() ? std::string("unknown") : voice.language;
        if (wanted && platform::lowercased(language).find(*wanted) == std::string::npos) continue;
        voices.push_back(
            {{"name", voice.name.empty() ? voice.identifier : voice.name}, {"language", language}});
    }
    return toolJsonResult({{"voices", voices}, {"count", voices.size()}});
}

ToolResult SpeechTool::listInputDevices(const ToolArguments&) {
    nlohmann::json devices = nlohmann::json::array();
    std::uint32_t defaultInput = 0;
    const auto listed = setup_.devices.list();
    if (const auto* list = std::get_if<platform::AudioDeviceList>(&listed)) {
        defaultInput = list->defaultInput.value_or(0);
        for (const auto& device : list->devices) {
            if (device.inputChannels <= 0) continue;
            devices.push_back({{"id", device.id},
                               {"name", device.name.empty() ? "Unknown" : device.name},
                               {"channels", device.inputChannels},
                               {"is_default", list->defaultInput == device.id}});
        }
    }
    return toolJsonResult(
        {{"devices", devices}, {"count", devices.size()}, {"default_device_id", defaultInput}});
}

}  // namespace qivra::mcp
