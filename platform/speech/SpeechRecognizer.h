#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// What a recognition reports: the text so far (partial or final), or the
// error that ended it.
struct RecognitionEvent {
    std::optional<std::string> text;
    bool isFinal = false;
    std::optional<std::string> error;
};

// What a recognition listens for beyond free speech.
struct RecognitionHints {
    // Phrases to favour. With `spotKeyphrases`, the recognition reports
    // nothing but these, each time one is heard (a wake phrase).
    std::vector<std::string> contextualStrings;
    bool spotKeyphrases = false;
};

// One recognition fed with captured audio. Events arrive on any thread.
class RecognitionTask {
public:
    virtual ~RecognitionTask() = default;
    // Interleaved samples scaled to -1...1 in `format`.
    virtual void append(std::span<const float> samples, const AudioFormat& format) = 0;
    // No more audio: the final result (or an error) follows.
    virtual void finish() = 0;
    virtual void cancel() = 0;
};

// Speech to text for a language ("en-US"). Any thread.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    // Whether a recognizer exists for `language` at all.
    virtual bool supports(const std::string& language) = 0;
    // Whether it can work right now.
    virtual bool isAvailable(const std::string& language) = 0;
    // While it cannot: what the user can do about it, one or two sentences;
    // empty when there is nothing to do but wait.
    virtual std::string unavailableReason(const std::string&) { return {}; }
    // How long after `finish` the final result may still take. A streaming
    // recognizer has it almost at once; one that transcribes the whole
    // recording at the end needs longer.
    virtual std::chrono::seconds finalResultGrace() { return std::chrono::seconds(10); }
    virtual bool recognizesOnDevice(const std::string& language) = 0;
    virtual std::unique_ptr<RecognitionTask> start(
        const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) = 0;
    // A recognition with hints; one that cannot use them ignores them.
    virtual std::unique_ptr<RecognitionTask> startWithHints(
        const std::string& language, const RecognitionHints&,
        std::function<void(const RecognitionEvent&)> onEvent) {
        return start(language, std::move(onEvent));
    }
    // Frees the models no running task uses; the next task loads them again.
    virtual void releaseIdleModels() {}
};

}  // namespace qivra::platform
