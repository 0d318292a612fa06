#include "editor/speech/CloudSpeech.h"

#include "editor/speech/SpeechSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "editor/speech/CloudSpeechBodies.h"
#include "models/json/Base64.h"
#include "platform/net/Url.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra::editor {

CloudSpeechHosts CloudSpeechHosts::fromDefaults(const platform::UserDefaults& defaults) {
    CloudSpeechHosts hosts;
    for (auto [key, host] :
         {std::pair{openAIKey, &hosts.openAI}, std::pair{elevenLabsKey, &hosts.elevenLabs},
          std::pair{metaKey, &hosts.meta}, std::pair{geminiKey, &hosts.gemini}})
        if (auto stored = speech_settings::storedText(defaults, key); stored && !stored->empty())
            *host = std::move(*stored);
    return hosts;
}

namespace {

using Provider = tovira::CoachConfig::Provider;

constexpr std::size_t maxTranscriptReplyBytes = 4 * 1024 * 1024;

std::string setting(const CloudSpeechServices& services, const char* key,
                    const std::string& fallback) {
    return services.defaults.stringValue(key).value_or(fallback);
}

platform::HttpResponse post(const CloudSpeechServices& services, std::string url,
                            std::vector<platform::HttpHeader> headers, std::string body,
                            std::stop_token stop, std::size_t maxReply = 32 * 1024 * 1024) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.timeout = platform::seconds(60);
    request.maxResponseBytes = maxReply;
    auto response = services.http.send(request, stop);
    validateHTTPResponse(response);
    return response;
}

std::string multipartType(const std::string& boundary) {
    return "multipart/form-data; boundary=" + boundary;
}

// A voice ID names one path segment of the request; nothing else may ride in it.
bool isVoiceID(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

std::string requiredKey(std::string key, const char* serviceName) {
    if (key.empty()) throw CloudSpeechError::missingKey(serviceName);
    return key;
}

// The key the assistant's settings hold for `provider`; empty when none.
std::string coachKey(const CloudSpeechServices& services, Provider provider) {
    return services.coachKey ? services.coachKey(provider) : std::string();
}

// The speech key stored under `account`, trimmed; empty when none.
std::string speechKey(const CloudSpeechServices& services, const std::string& account) {
    return platform::trimmedWhitespace(readKeychainString(services.secrets, account).value_or(""));
}

}  // namespace

std::optional<std::string> readKeychainString(platform::SecretStore& secrets,
                                              const std::string& account) {
    const auto result = secrets.read(speechKeychainService, account);
    if (!result.ok() || !platform::isValidUtf8(result.secret)) return std::nullopt;
    return result.secret;
}

std::string googleSpeechKey(const CloudSpeechServices& services) {
    auto key = speechKey(services, googleKeyAccount);
    if (!key.empty()) return key;
    return coachKey(services, Provider::gemini);
}

std::string synthesizeCloudSpeech(const CloudSpeechServices& services, const std::string& text,
                                  const std::string& voice, std::stop_token stop) {
    const auto provider =
        ttsProviderFrom(services.defaults.stringValue("ttsProvider").value_or(""));
    if (provider == SpeechTTSProvider::openAI)
        return requestOpenAISpeech(services, text, voice, stop);
    if (provider == SpeechTTSProvider::elevenLabs)
        return requestElevenLabsSpeech(services, text, stop);
    if (provider == SpeechTTSProvider::custom)
        return requestCustomSpeech(services, text, voice, stop);
    throw CloudSpeechError::notSupported();
}

std::string requestOpenAISpeech(const CloudSpeechServices& services, const std::string& text,
                                const std::string& voice, std::stop_token stop) {
    const auto key = requiredKey(coachKey(services, Provider::openai), "OpenAI");
    const nlohmann::json body{
        {"model", setting(services, "openaiTTSModel", "tts-1")}, {"voice", voice}, {"input", text}};
    return post(services, services.hosts.openAI + "/v1/audio/speech",
                {{"Authorization", "Bearer " + key}, {"Content-Type", "application/json"}},
                body.dump(), stop)
        .body;
}

std::string requestElevenLabsSpeech(const CloudSpeechServices& services, const std::string& text,
                                    std::stop_token stop) {
    const auto key = requiredKey(speechKey(services, elevenLabsKeyAccount), "ElevenLabs");
    const auto voiceID = setting(services, "elevenLabsVoiceID", "");
    if (!isVoiceID(voiceID)) throw CloudSpeechError::missingVoice();
    const nlohmann::json body{{"text", text}, {"model_id", "eleven_multilingual_v2"}};
    return post(services, services.hosts.elevenLabs + "/v1/text-to-speech/" + voiceID,
                {{"xi-api-key", key}, {"Content-Type", "application/json"}}, body.dump(), stop)
        .body;
}

std::string requestCustomSpeech(const CloudSpeechServices& services, const std::string& text,
                                const std::string& voice, std::stop_token stop) {
    const auto endpoint = setting(services, "customTTSEndpoint", "");
    if (endpoint.empty() || !platform::parseHttpUrl(endpoint))
        throw CloudSpeechError::missingEndpoint();
    const nlohmann::json body{{"text", text}, {"voice", voice}};
    return post(services, endpoint, {{"Content-Type", "application/json"}}, body.dump(), stop).body;
}

std::string transcribeCloudSpeech(const CloudSpeechServices& services,
                                  std::span<const float> samples, SpeechSTTProvider provider,
                                  std::stop_token stop) {
    const auto wav = wavData(samples, 16000);
    switch (provider) {
        case SpeechSTTProvider::openAIWhisper:
            return transcribeWithOpenAI(services, wav, stop);
        case SpeechSTTProvider::meta:
            return transcribeWithMeta(services, wav, stop);
        case SpeechSTTProvider::google:
            return transcribeWithGemini(services, wav, stop);
        default:
            throw CloudSpeechError::notSupported();
    }
}

std::string transcribeWithOpenAI(const CloudSpeechServices& services, const std::string& wav,
                                 std::stop_token stop) {
    const auto key = requiredKey(coachKey(services, Provider::openai), "OpenAI");
    const auto boundary = newMultipartBoundary();
    const auto body =
        multipartBody(boundary, {{"model", "whisper-1"}}, "file", "speech.wav", "audio/wav", wav);
    const auto response =
        post(services, services.hosts.openAI + "/v1/audio/transcriptions",
             {{"Authorization", "Bearer " + key}, {"Content-Type", multipartType(boundary)}}, body,
             stop, maxTranscriptReplyBytes);
    return readOpenAITranscript(response.body);
}

std::string transcribeWithMeta(const CloudSpeechServices& services, const std::string& wav,
                               std::stop_token stop) {
    const auto key = requiredKey(speechKey(services, metaKeyAccount), "Meta");
    nlohmann::json request{
        {"model", "muse-voice-transcribe-1.0"},
        {"audioEncoding", "WAV"},
        {"mode", setting(services, "metaSTTMode", "PUSH_TO_TALK")},
        {"languageBias", {metaLanguageName(setting(services, "listenLanguage", "en-US"))}}};
    if (const auto keywords = metaKeywords(setting(services, "metaSTTKeywords", ""));
        !keywords.empty())
        request["keywords"] = keywords;
    const auto boundary = newMultipartBoundary();
    const auto response =
        post(services, services.hosts.meta + "/v1/asr/transcribe",
             {{"Authorization", "Bearer " + key}, {"Content-Type", multipartType(boundary)}},
             metaMultipartBody(boundary, request.dump(), wav), stop, maxTranscriptReplyBytes);
    return readMetaTranscript(response.body);
}

std::string transcribeWithGemini(const CloudSpeechServices& services, const std::string& wav,
                                 std::stop_token stop) {
    const auto key = requiredKey(googleSpeechKey(services), "Google");
    const auto url = services.hosts.gemini + "/v1beta/models/gemini-3.5-transcribe:generateContent";
    if (!platform::parseHttpUrl(url)) throw CloudSpeechError::invalidResponse();
    const nlohmann::json body{
        {"contents",
         {{{"parts",
            {{{"inline_data",
               {{"mime_type", "audio/wav"},
                {"data", base64Encode(Bytes(wav.begin(), wav.end()))}}}}}}}}},
        {"generationConfig",
         {{"audioTranscriptionConfig",
           {{"languageCodes", {setting(services, "listenLanguage", "en-US")}}}}}}};
    const auto response =
        post(services, url, {{"Content-Type", "application/json"}, {"x-goog-api-key", key}},
             body.dump(), stop, maxTranscriptReplyBytes);
    return readGeminiTranscript(response.body);
}

}  // namespace qivra::editor
