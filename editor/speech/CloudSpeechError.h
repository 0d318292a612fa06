#pragma once

#include <stdexcept>
#include <string>

namespace qivra::editor {

// Every failure of the cloud speech requests that is not the network's own
// (platform::HttpError) or the JSON reader's. `what()` is the user-facing
// text; it never holds a key.
class CloudSpeechError : public std::runtime_error {
public:
    enum class Kind {
        missingKey,
        server,
        missingVoice,
        missingEndpoint,
        notSupported,
        invalidResponse
    };

    static CloudSpeechError missingKey(const std::string& serviceName) {
        return {Kind::missingKey,
                "Add your " + serviceName +
                    " API key in Speech to Text (or AI Coach for OpenAI/Gemini)."};
    }
    static CloudSpeechError server(std::string message) { return {Kind::server, message}; }
    static CloudSpeechError missingVoice() {
        return {Kind::missingVoice, "Paste an ElevenLabs voice ID first."};
    }
    static CloudSpeechError missingEndpoint() {
        return {Kind::missingEndpoint, "Enter a custom TTS endpoint first."};
    }
    static CloudSpeechError notSupported() {
        return {Kind::notSupported, "This provider is not available for that action."};
    }
    static CloudSpeechError invalidResponse() {
        return {Kind::invalidResponse, "The speech service returned an unexpected response."};
    }

    Kind kind() const { return kind_; }

private:
    CloudSpeechError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind_;
};

}  // namespace qivra::editor
