#pragma once

#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "coach/core/CoachConfig.h"
#include "editor/speech/CloudSpeechError.h"
#include "editor/speech/SpeechProviders.h"
#include "platform/net/HttpClient.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::editor {

// Where the cloud speech requests go. Tests point these at loopback servers.
struct CloudSpeechHosts {
    std::string openAI = "https://api.openai.com";
    std::string elevenLabs = "https://api.elevenlabs.io";
    std::string meta = "https://api.meta.ai";
    std::string gemini = "https://generativelanguage.googleapis.com";

    // The user-defaults keys that move a service elsewhere (a proxy, a test
    // server), as "whisperModelBaseURL" moves the model downloads.
    static constexpr const char* openAIKey = "speechOpenAIHost";
    static constexpr const char* elevenLabsKey = "speechElevenLabsHost";
    static constexpr const char* metaKey = "speechMetaHost";
    static constexpr const char* geminiKey = "speechGeminiHost";
    // Each host from its key when that holds text, else the service's own.
    static CloudSpeechHosts fromDefaults(const platform::UserDefaults& defaults);
};

// What the cloud speech requests read and send through. The functions below
// hold no state: every call reads its settings and keys afresh.
struct CloudSpeechServices {
    platform::UserDefaults& defaults;
    platform::SecretStore& secrets;
    platform::HttpClient& http;
    // The coach's saved key of a provider, trimmed; called on workers.
    std::function<std::string(tovira::CoachConfig::Provider)> coachKey;
    CloudSpeechHosts hosts = {};
};

// The keyring service of the speech keys, and their accounts.
inline constexpr const char* speechKeychainService = "com.halvane.qivrapro";
inline constexpr const char* elevenLabsKeyAccount = "speech-elevenlabs-api-key";
inline constexpr const char* metaKeyAccount = "speech-meta-api-key";
inline constexpr const char* googleKeyAccount = "speech-google-api-key";

// Every function sends at most one request and blocks until its reply, so
// call them on workers. They throw CloudSpeechError, platform::HttpError
// (transport, time-out, cancellation through `stop`) or the JSON reader's
// error, and never put a key into an error text.

// The audio of `text` from the service "ttsProvider" names, as it was sent.
std::string synthesizeCloudSpeech(const CloudSpeechServices& services, const std::string& text,
                                  const std::string& voice, std::stop_token stop = {});
// The transcript of 16 kHz mono `samples`, trimmed.
std::string transcribeCloudSpeech(const CloudSpeechServices& services,
                                  std::span<const float> samples, SpeechSTTProvider provider,
                                  std::stop_token stop = {});

// The text of the speech keyring item of `account`; nothing when it is
// missing, unreadable or not UTF-8.
std::optional<std::string> readKeychainString(platform::SecretStore& secrets,
                                              const std::string& account);
// The Google key: the speech item, else the coach's Gemini key.
std::string googleSpeechKey(const CloudSpeechServices& services);

std::string requestOpenAISpeech(const CloudSpeechServices& services, const std::string& text,
                                const std::string& voice, std::stop_token stop = {});
std::string requestElevenLabsSpeech(const CloudSpeechServices& services, const std::string& text,
                                    std::stop_token stop = {});
std::string requestCustomSpeech(const CloudSpeechServices& services, const std::string& text,
                                const std::string& voice, std::stop_token stop = {});
std::string transcribeWithOpenAI(const CloudSpeechServices& services, const std::string& wav,
                                 std::stop_token stop = {});
std::string transcribeWithMeta(const CloudSpeechServices& services, const std::string& wav,
                               std::stop_token stop = {});
std::string transcribeWithGemini(const CloudSpeechServices& services, const std::string& wav,
                                 std::stop_token stop = {});

}  // namespace qivra::editor
