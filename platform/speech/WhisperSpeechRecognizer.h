#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/speech/SpeechRecognizer.h"
#include "platform/speech/WhisperBackend.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/SerialQueue.h"

namespace qivra::platform {

// On-device recognition with the whisper model the user downloaded last
// (see newestWhisperModel). Whisper detects the spoken language itself, so
// every language is supported while a model is installed. A task keeps its
// audio as 16 kHz mono and transcribes it once it is finished, with one
// final event (or an error); there are no partial results. Loading the
// model starts with the task, so it overlaps the recording; the loaded
// model is kept for later tasks until a newer file is chosen. Loads and
// transcriptions run one at a time on `workers`. Any thread.
class WhisperSpeechRecognizer final : public SpeechRecognizer {
public:
    // The most audio one task keeps: two minutes.
    static constexpr std::size_t maxSamples = 2 * 60 * 16000;

    WhisperSpeechRecognizer(WhisperBackend& backend, BackgroundQueue& workers,
                            std::filesystem::path modelsDirectory);
    // Waits for the load or transcription under way.
    ~WhisperSpeechRecognizer() override;
    WhisperSpeechRecognizer(const WhisperSpeechRecognizer&) = delete;
    WhisperSpeechRecognizer& operator=(const WhisperSpeechRecognizer&) = delete;

    bool supports(const std::string& language) override;
    bool isAvailable(const std::string& language) override;
    std::string unavailableReason(const std::string& language) override;
    bool recognizesOnDevice(const std::string& language) override;
    // Transcribing up to a minute of audio on the CPU, after the recording.
    std::chrono::seconds finalResultGrace() override { return std::chrono::seconds(120); }
    std::unique_ptr<RecognitionTask> start(
        const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) override;

private:
    class Task;
    // A loaded model, else why it could not be loaded.
    using Model = std::variant<std::shared_ptr<WhisperModelInstance>, std::string>;
    struct Loaded {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        Model outcome;
    };
    // On the serial queue: the newest model, loaded unless it is the one
    // kept (or the one that failed).
    Model model();

    WhisperBackend& backend_;
    const std::filesystem::path modelsDirectory_;
    std::optional<Loaded> loaded_;  // touched on the serial queue only
    SerialQueue queue_;
};

}  // namespace qivra::platform
