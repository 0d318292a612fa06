#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>

#include "editor/speech/CloudSpeech.h"
#include "editor/speech/CloudSpeechBodies.h"
#include "models/json/Base64.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/support/LoopbackHttpServer.h"

namespace qivra::editor {
namespace {

using Provider = tovira::CoachConfig::Provider;

std::int16_t sampleAt(const std::string& wav, std::size_t index) {
    std::int16_t value;
    std::memcpy(&value, wav.data() + 44 + 2 * index, 2);
    return value;
}

std::uint32_t u32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::uint16_t u16At(const std::string& bytes, std::size_t offset) {
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

TEST(CloudSpeechHosts, TheDefaultsMoveOnlyTheServicesTheyName) {
    platform::InMemoryUserDefaults defaults;
    EXPECT_EQ(CloudSpeechHosts::fromDefaults(defaults).elevenLabs, "https://api.elevenlabs.io");
    defaults.setValue(CloudSpeechHosts::elevenLabsKey, std::string("http://127.0.0.1:9000"));
    defaults.setValue(CloudSpeechHosts::metaKey, std::string(""));
    defaults.setValue(CloudSpeechHosts::geminiKey, 42);
    const auto hosts = CloudSpeechHosts::fromDefaults(defaults);
    EXPECT_EQ(hosts.elevenLabs, "http://127.0.0.1:9000");
    EXPECT_EQ(hosts.meta, CloudSpeechHosts{}.meta) << "empty text moves nothing";
    EXPECT_EQ(hosts.gemini, CloudSpeechHosts{}.gemini) << "a number is not a host";
    EXPECT_EQ(hosts.openAI, CloudSpeechHosts{}.openAI);
}

TEST(CloudSpeechBodies, WavDataScalesTruncatesAndWritesTheHeader) {
    const std::vector<float> samples{1.5f, -1.5f, 0.5f, -1.0f, std::nanf("")};
    const auto wav = wavData(samples, 16000);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(sampleAt(wav, 0), 32767);
    EXPECT_EQ(sampleAt(wav, 1), -32767);
    EXPECT_EQ(sampleAt(wav, 2), 16383);
    EXPECT_EQ(sampleAt(wav, 3), -32767);
    EXPECT_EQ(sampleAt(wav, 4), 32767);

    const auto empty = wavData({}, 16000);
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(empty.substr(0, 4), "RIFF");
    EXPECT_EQ(u32At(empty, 4), 36u);
    EXPECT_EQ(empty.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32At(empty, 16), 16u);
    EXPECT_EQ(u16At(empty, 20), 1u);
    EXPECT_EQ(u16At(empty, 22), 1u);
    EXPECT_EQ(u32At(empty, 24), 16000u);
    EXPECT_EQ(u32At(empty, 28), 32000u);
    EXPECT_EQ(u16At(empty, 32), 2u);
    EXPECT_EQ(u16At(empty, 34), 16u);
    EXPECT_EQ(empty.substr(36, 4), "data");
    EXPECT_EQ(u32At(empty, 40), 0u);
}

TEST(CloudSpeechBodies, WavDataRefusesCountsBeyondThirtyTwoBits) {
    // A span is only looked at for its length before the refusal.
    const float one = 0;
    const std::span<const float> huge(&one, std::size_t(1) << 31);
    EXPECT_THROW(wavData(huge, 16000), std::length_error);
}

TEST(CloudSpeechBodies, MultipartBodiesMatchTheirFixturesByteForByte) {
    using namespace std::string_literals;
    EXPECT_EQ(multipartBody("B", {{"model", "whisper-1"}}, "file", "speech.wav", "audio/wav",
                            std::string("RIFF\0x", 6)),
              "--B\r\n"
              "Content-Disposition: form-data; name=\"model\"\r\n\r\n"
              "whisper-1\r\n"
              "--B\r\n"
              "Content-Disposition: form-data; name=\"file\"; filename=\"speech.wav\"\r\n"
              "Content-Type: audio/wav\r\n\r\n"
              "RIFF\0x"
              "\r\n--B--\r\n"s);
    EXPECT_EQ(metaMultipartBody("B", R"({"a":1})", "WAV"),
              "--B\r\n"
              "Content-Disposition: form-data; name=\"request\"\r\n"
              "Content-Type: application/json\r\n\r\n"
              "{\"a\":1}"
              "\r\n--B\r\n"
              "Content-Disposition: form-data; name=\"audio\"; filename=\"speech.wav\"\r\n"
              "Content-Type: audio/wav\r\n\r\n"
              "WAV"
              "\r\n--B--\r\n");
    const auto boundary = newMultipartBoundary();
    EXPECT_EQ(boundary.size(), 6u + 36u);
    EXPECT_EQ(boundary.substr(0, 6), "qivra-");
    EXPECT_EQ(boundary.find_first_of("abcdef", 6), std::string::npos);
    EXPECT_NE(boundary, newMultipartBoundary());
}

TEST(CloudSpeechBodies, KeywordsAndLanguageNames) {
    EXPECT_EQ(metaKeywords(" a , ,b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(metaKeywords(", ,").empty());
    EXPECT_TRUE(metaKeywords("").empty());
    const std::map<std::string, std::string> table{
        {"en-US", "English"},          {"en-GB", "English"}, {"es-ES", "Spanish"},
        {"fr-FR", "French"},           {"de-DE", "German"},  {"ja-JP", "Japanese"},
        {"zh-CN", "Mandarin Chinese"}, {"ko-KR", "Korean"},  {"pt-BR", "Portuguese"},
        {"it-IT", "Italian"},          {"en-AU", "English"}, {"EN-us", "English"},
        {"fr-CA", "English"}};
    for (const auto& [code, name] : table)
        EXPECT_EQ(metaLanguageName(code), name) << code;
}

TEST(CloudSpeechBodies, ReplyReaders) {
    EXPECT_EQ(readOpenAITranscript("{}"), "");
    EXPECT_EQ(readOpenAITranscript(R"({"text": 3})"), "");
    EXPECT_EQ(readOpenAITranscript(R"({"text": "  hi\n"})"), "hi");
    EXPECT_THROW(readOpenAITranscript("not json"), nlohmann::json::parse_error);
    EXPECT_EQ(readMetaTranscript(R"({"transcript": "\n hello \n"})"), "hello");
    for (const char* reply : {R"({"transcript": ""})", R"({"transcript": 1})", "[]", "{}"})
        EXPECT_THROW(readMetaTranscript(reply), CloudSpeechError) << reply;
    EXPECT_EQ(
        readGeminiTranscript(R"({"candidates":[{"content":{"parts":[{"text":" words "}]}}]})"),
        "words");
    EXPECT_EQ(readGeminiTranscript(R"({"candidates":[{"content":{"parts":[{"text":""}]}}]})"), "");
    for (const char* reply :
         {R"({"candidates":[]})", R"({"candidates":[{"content":{"parts":[]}}]})",
          R"({"candidates":[{"content":[]}]})", R"({"candidates":[{"content":{"parts":[{}]}}]})"})
        EXPECT_THROW(readGeminiTranscript(reply), CloudSpeechError) << reply;
    EXPECT_THROW(readGeminiTranscript(std::string(100000, '[')), nlohmann::json::parse_error);
}

// Cloud requests against one loopback server standing in for every service.
struct CloudFixture {
    testing::LoopbackHttpServer server;
    platform::InMemoryUserDefaults defaults;
    platform::SimulatedSecretStore secrets;
    platform::CurlHttpClient http;
    std::map<Provider, std::string> coachKeys;
    CloudSpeechServices services{
        defaults,
        secrets,
        http,
        [this](Provider provider) { return coachKeys[provider]; },
        {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()}};

    nlohmann::json lastJSON() const { return nlohmann::json::parse(server.requests().back().body); }
    std::string header(const char* name) const {
        const auto headers = server.requests().back().headers;
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

TEST(CloudSpeech, EachTextToSpeechServiceGetsItsRequest) {
    CloudFixture f;
    f.server.respond(200, "AUDIO", "audio/mpeg");
    f.coachKeys[Provider::openai] = "sk-open";
    f.defaults.setValue("ttsProvider", "openai");
    EXPECT_EQ(synthesizeCloudSpeech(f.services, "Hello", "alloy"), "AUDIO");
    EXPECT_EQ(f.server.requests().back().path, "/v1/audio/speech");
    EXPECT_EQ(f.header("Authorization"), "Bearer sk-open");
    EXPECT_EQ(f.lastJSON(),
              (nlohmann::json{{"model", "tts-1"}, {"voice", "alloy"}, {"input", "Hello"}}));
    f.defaults.setValue("openaiTTSModel", "");
    synthesizeCloudSpeech(f.services, "Hello", "alloy");
    EXPECT_EQ(f.lastJSON()["model"], "");

    f.defaults.setValue("ttsProvider", "elevenlabs");
    f.defaults.setValue("elevenLabsVoiceID", "Voice_1-x");
    f.secrets.store(speechKeychainService, elevenLabsKeyAccount, "el-key\n");
    EXPECT_EQ(synthesizeCloudSpeech(f.services, "Hi", "ignored"), "AUDIO");
    EXPECT_EQ(f.server.requests().back().path, "/v1/text-to-speech/Voice_1-x");
    EXPECT_EQ(f.header("xi-api-key"), "el-key");
    EXPECT_EQ(f.lastJSON(),
              (nlohmann::json{{"text", "Hi"}, {"model_id", "eleven_multilingual_v2"}}));

    f.defaults.setValue("ttsProvider", "custom");
    f.defaults.setValue("customTTSEndpoint", f.server.baseURL() + "/speak");
    EXPECT_EQ(synthesizeCloudSpeech(f.services, "Yo", "v"), "AUDIO");
    EXPECT_EQ(f.server.requests().back().path, "/speak");
    EXPECT_EQ(f.header("Authorization"), "");
    EXPECT_EQ(f.header("xi-api-key"), "");
    EXPECT_EQ(f.lastJSON(), (nlohmann::json{{"text", "Yo"}, {"voice", "v"}}));
}

// Each case: the settings, then the error text; none of them may send.
TEST(CloudSpeech, RefusalsSendNothing) {
    struct Case {
        std::map<std::string, std::string> settings;
        bool elevenLabsKey;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"ttsProvider", "apple"}}, false, "This provider is not available for that action."},
        {{}, false, "This provider is not available for that action."},
        {{{"ttsProvider", "OpenAI"}}, false, "This provider is not available for that action."},
        {{{"ttsProvider", "openai"}},
         false,
         "Add your OpenAI API key in Speech to Text (or AI Coach for OpenAI/Gemini)."},
        {{{"ttsProvider", "elevenlabs"}},
         false,
         "Add your ElevenLabs API key in Speech to Text (or AI Coach for OpenAI/Gemini)."},
        {{{"ttsProvider", "elevenlabs"}}, true, "Paste an ElevenLabs voice ID first."},
        {{{"ttsProvider", "elevenlabs"}, {"elevenLabsVoiceID", "../../v1/user?x=1"}},
         true,
         "Paste an ElevenLabs voice ID first."},
        {{{"ttsProvider", "elevenlabs"}, {"elevenLabsVoiceID", "abc def"}},
         true,
         "Paste an ElevenLabs voice ID first."},
        {{{"ttsProvider", "custom"}}, false, "Enter a custom TTS endpoint first."},
        {{{"ttsProvider", "custom"}, {"customTTSEndpoint", "not a url"}},
         false,
         "Enter a custom TTS endpoint first."},
    };
    for (const auto& c : cases) {
        CloudFixture f;
        for (const auto& [key, value] : c.settings)
            f.defaults.setValue(key, value);
        if (c.elevenLabsKey) f.secrets.store(speechKeychainService, elevenLabsKeyAccount, "k");
        try {
            synthesizeCloudSpeech(f.services, "text", "voice");
            ADD_FAILURE() << c.expected;
        } catch (const CloudSpeechError& error) {
            EXPECT_EQ(error.what(), c.expected);
        }
        EXPECT_TRUE(f.server.requests().empty()) << c.expected;
    }
    CloudFixture f;
    for (const auto provider :
         {SpeechSTTProvider::apple, SpeechSTTProvider::whisperLocal, SpeechSTTProvider::custom}) {
        try {
            transcribeCloudSpeech(f.services, {}, provider);
            ADD_FAILURE();
        } catch (const CloudSpeechError& error) {
            EXPECT_EQ(error.kind(), CloudSpeechError::Kind::notSupported);
        }
    }
    try {
        transcribeCloudSpeech(f.services, {}, SpeechSTTProvider::meta);
        ADD_FAILURE();
    } catch (const CloudSpeechError& error) {
        EXPECT_STREQ(error.what(),
                     "Add your Meta API key in Speech to Text (or AI Coach for OpenAI/Gemini).");
    }
    EXPECT_TRUE(f.server.requests().empty());
}

TEST(CloudSpeech, ServerErrorsQuoteTheBodyButNeverTheKey) {
    const std::string sentinel = "sk-SENTINEL-4f1d";
    CloudFixture f;
    f.coachKeys[Provider::openai] = sentinel;
    f.defaults.setValue("ttsProvider", "openai");
    const std::string body = std::string(250, 'e') + sentinel + std::string(34, 'x');
    f.server.respond(401, body);
    try {
        synthesizeCloudSpeech(f.services, "t", "v");
        ADD_FAILURE();
    } catch (const CloudSpeechError& error) {
        EXPECT_EQ(error.what(), "HTTP 401: " + body.substr(0, 240));
        EXPECT_EQ(std::string(error.what()).find(sentinel), std::string::npos);
    }
    f.server.respond(401, "\xff\xfe bad");
    try {
        synthesizeCloudSpeech(f.services, "t", "v");
        ADD_FAILURE();
    } catch (const CloudSpeechError& error) {
        EXPECT_STREQ(error.what(), "HTTP 401: ");
    }
    // A dead service: the transport's words, without the key.
    f.services.hosts.openAI = "http://127.0.0.1:1";
    try {
        synthesizeCloudSpeech(f.services, "t", "v");
        ADD_FAILURE();
    } catch (const platform::HttpError& error) {
        EXPECT_EQ(std::string(error.what()).find(sentinel), std::string::npos);
    }
}

TEST(CloudSpeech, TranscriptionRequestsAndReplies) {
    CloudFixture f;
    const std::vector<float> samples(1600, 0.25f);
    f.coachKeys[Provider::openai] = "sk-open";
    f.server.respond(200, "{}");
    EXPECT_EQ(transcribeCloudSpeech(f.services, samples, SpeechSTTProvider::openAIWhisper), "");
    const auto openAI = f.server.requests().back();
    EXPECT_EQ(openAI.path, "/v1/audio/transcriptions");
    EXPECT_EQ(f.header("Authorization"), "Bearer sk-open");
    const auto type = f.header("Content-Type");
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=qivra-", 0), 0u) << type;
    ASSERT_EQ(openAI.files.size(), 2u);
    EXPECT_EQ(openAI.files.find("model")->second.content, "whisper-1");
    const auto& file = openAI.files.find("file")->second;
    EXPECT_EQ(file.filename, "speech.wav");
    EXPECT_EQ(file.content_type, "audio/wav");
    EXPECT_EQ(file.content, wavData(samples, 16000));

    f.secrets.store(speechKeychainService, metaKeyAccount, "  meta-key \n");
    f.defaults.setValue("listenLanguage", "en-AU");
    f.defaults.setValue("metaSTTKeywords", ", ,");
    f.server.respond(200, R"({"transcript": ""})");
    try {
        transcribeCloudSpeech(f.services, samples, SpeechSTTProvider::meta);
        ADD_FAILURE();
    } catch (const CloudSpeechError& error) {
        EXPECT_STREQ(error.what(), "The speech service returned an unexpected response.");
    }
    EXPECT_EQ(f.server.requests().back().path, "/v1/asr/transcribe");
    EXPECT_EQ(f.header("Authorization"), "Bearer meta-key");
    const auto metaParts = f.server.requests().back().files;
    ASSERT_EQ(metaParts.size(), 2u);
    EXPECT_EQ(metaParts.find("request")->second.content_type, "application/json");
    EXPECT_EQ(metaParts.find("audio")->second.filename, "speech.wav");
    EXPECT_EQ(metaParts.find("audio")->second.content, wavData(samples, 16000));
    const auto request = nlohmann::json::parse(metaParts.find("request")->second.content);
    EXPECT_EQ(request, (nlohmann::json{{"model", "muse-voice-transcribe-1.0"},
                                       {"audioEncoding", "WAV"},
                                       {"mode", "PUSH_TO_TALK"},
                                       {"languageBias", {"English"}}}));
    f.defaults.setValue("metaSTTKeywords", " a , ,b ");
    f.server.respond(200, R"({"transcript": " said \n"})");
    EXPECT_EQ(transcribeCloudSpeech(f.services, samples, SpeechSTTProvider::meta), "said");
    EXPECT_EQ(nlohmann::json::parse(
                  f.server.requests().back().files.find("request")->second.content)["keywords"],
              nlohmann::json({"a", "b"}));

    f.coachKeys[Provider::gemini] = "gemini-coach";
    f.server.respond(200, R"({"candidates": []})");
    EXPECT_THROW(transcribeCloudSpeech(f.services, samples, SpeechSTTProvider::google),
                 CloudSpeechError);
    EXPECT_EQ(f.server.requests().back().path,
              "/v1beta/models/gemini-3.5-transcribe:generateContent");
    EXPECT_EQ(f.header("x-goog-api-key"), "gemini-coach");
    const auto gemini = f.lastJSON();
    EXPECT_EQ(gemini["generationConfig"]["audioTranscriptionConfig"]["languageCodes"],
              nlohmann::json({"en-AU"}));
    const auto& inline_ = gemini["contents"][0]["parts"][0]["inline_data"];
    EXPECT_EQ(inline_["mime_type"], "audio/wav");
    const auto wav = wavData(samples, 16000);
    EXPECT_EQ(inline_["data"], base64Encode(Bytes(wav.begin(), wav.end())));
    // The speech item wins over the coach's key.
    f.secrets.store(speechKeychainService, googleKeyAccount, "google-speech\n");
    f.server.respond(200, R"({"candidates":[{"content":{"parts":[{"text":"ok"}]}}]})");
    EXPECT_EQ(transcribeCloudSpeech(f.services, samples, SpeechSTTProvider::google), "ok");
    EXPECT_EQ(f.header("x-goog-api-key"), "google-speech");
}

}  // namespace
}  // namespace qivra::editor
