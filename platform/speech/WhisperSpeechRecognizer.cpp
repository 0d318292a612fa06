#include "platform/speech/WhisperSpeechRecognizer.h"

#include <mutex>
#include <vector>

#include "platform/audio/CaptureConversion.h"
#include "platform/speech/WhisperModelFiles.h"
#include "platform/speech/WhisperModelHeader.h"

namespace qivra::platform {

namespace fs = std::filesystem;

namespace {

// What a task and its queued transcription share.
struct TaskState {
    std::mutex mutex;
    std::vector<float> samples;
    bool ended = false;  // finished or cancelled: no more audio
    bool cancelled = false;
    std::function<void(const RecognitionEvent&)> onEvent;
};

}  // namespace

class WhisperSpeechRecognizer::Task final : public RecognitionTask {
public:
    Task(WhisperSpeechRecognizer& owner, std::function<void(const RecognitionEvent&)> onEvent)
        : owner_(owner), state_(std::make_shared<TaskState>()) {
        state_->onEvent = std::move(onEvent);
    }

    void append(std::span<const float> samples, const AudioFormat& format) override {
        const auto converted = convertForRecognition(samples, format);
        if (!converted) return;
        std::lock_guard lock(state_->mutex);
        if (state_->ended) return;
        auto& kept = state_->samples;
        const std::size_t room = maxSamples - kept.size();
        kept.insert(kept.end(), converted->begin(),
                    converted->begin() + std::ptrdiff_t(std::min(room, converted->size())));
    }

    void finish() override {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->ended) return;
            state_->ended = true;
        }
        owner_.queue_.async([&owner = owner_, state = state_] {
            std::vector<float> samples;
            {
                std::lock_guard lock(state->mutex);
                if (state->cancelled) return;
                samples = std::move(state->samples);
            }
            RecognitionEvent event;
            auto model = owner.model();
            if (auto* failure = std::get_if<std::string>(&model)) {
                event.error = *failure;
            } else {
                auto result =
                    std::get<std::shared_ptr<WhisperModelInstance>>(model)->transcribe(samples);
                if (auto* segments = std::get_if<std::vector<WhisperSegment>>(&result)) {
                    event.text = joinWhisperSegments(*segments);
                    event.isFinal = true;
                } else {
                    event.error = std::get<std::string>(result);
                }
            }
            {
                std::lock_guard lock(state->mutex);
                if (state->cancelled) return;
            }
            state->onEvent(event);
        });
    }

    void cancel() override {
        std::lock_guard lock(state_->mutex);
        state_->ended = state_->cancelled = true;
        state_->samples.clear();
    }

private:
    WhisperSpeechRecognizer& owner_;
    std::shared_ptr<TaskState> state_;
};

WhisperSpeechRecognizer::WhisperSpeechRecognizer(WhisperBackend& backend, BackgroundQueue& workers,
                                                 fs::path modelsDirectory)
    : backend_(backend), modelsDirectory_(std::move(modelsDirectory)), queue_(workers) {}

WhisperSpeechRecognizer::~WhisperSpeechRecognizer() {
    queue_.waitUntilIdle();
}

bool WhisperSpeechRecognizer::supports(const std::string&) {
    return true;
}

bool WhisperSpeechRecognizer::isAvailable(const std::string&) {
    return newestWhisperModel(modelsDirectory_).has_value();
}

std::string WhisperSpeechRecognizer::unavailableReason(const std::string&) {
    return "No Whisper speech model is installed. Save a whisper.cpp model file (for example "
           "ggml-base.bin from " +
           std::string(whisperModelRepositoryURL) + "ggml-base.bin) in the folder " +
           modelsDirectory_.string() + ", then listen again.";
}

bool WhisperSpeechRecognizer::recognizesOnDevice(const std::string&) {
    return true;
}

std::unique_ptr<RecognitionTask> WhisperSpeechRecognizer::start(
    const std::string&, std::function<void(const RecognitionEvent&)> onEvent) {
    // The model loads while the task records.
    queue_.async([this] { model(); });
    return std::make_unique<Task>(*this, std::move(onEvent));
}

WhisperSpeechRecognizer::Model WhisperSpeechRecognizer::model() {
    const auto file = newestWhisperModel(modelsDirectory_);
    if (!file) return unavailableReason("");
    std::error_code error;
    const auto written = fs::last_write_time(*file, error);
    if (error) return std::string(whisperModelLoadFailure);
    // A file that failed to load is not tried again until it changes.
    if (!loaded_ || loaded_->file != *file || loaded_->written != written) {
        auto loaded = backend_.load(*file);
        Model outcome;
        if (auto* instance = std::get_if<std::unique_ptr<WhisperModelInstance>>(&loaded))
            outcome = std::shared_ptr<WhisperModelInstance>(std::move(*instance));
        else
            outcome = std::get<std::string>(loaded);
        loaded_ = Loaded{*file, written, std::move(outcome)};
    }
    return loaded_->outcome;
}

}  // namespace qivra::platform
