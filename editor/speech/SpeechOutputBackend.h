#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace qivra::editor {

// What a backend reports of one utterance, each at most once, on the main
// thread: the audio started; it ended (true when stopped or cancelled);
// or it could not be produced at all (instead of the end).
struct SpeechCallbacks {
    std::function<void()> onStart;
    std::function<void(bool interrupted)> onFinish;
    std::function<void(const std::string& message)> onFailure;
};

// A failure `speak` reports at once.
class SpeechOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A way of saying text aloud. Main thread. A new `speak` replaces the
// callbacks of the one before.
class SpeechOutputBackend {
public:
    virtual ~SpeechOutputBackend() = default;
    // An utterance is in flight.
    virtual bool isSpeaking() const = 0;
    // `voice` a voice name or identifier, `rate` words per minute, `volume`
    // 0...1. Returns at once; may throw SpeechOutputError.
    virtual void speak(const std::string& text, const std::string& voice, int rate, float volume,
                       SpeechCallbacks callbacks) = 0;
    // Ends the utterance in flight, which finishes interrupted; idle, it
    // calls nothing.
    virtual void stop() = 0;
};

}  // namespace qivra::editor
