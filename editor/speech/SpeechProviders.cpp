#include "editor/speech/SpeechProviders.h"

#include <array>
#include <utility>

namespace qivra::editor {

namespace {

constexpr std::array<std::pair<SpeechTTSProvider, std::string_view>, 4> ttsNames{{
    {SpeechTTSProvider::apple, "apple"},
    {SpeechTTSProvider::openAI, "openai"},
    {SpeechTTSProvider::elevenLabs, "elevenlabs"},
    {SpeechTTSProvider::custom, "custom"},
}};

constexpr std::array<std::pair<SpeechSTTProvider, std::string_view>, 6> sttNames{{
    {SpeechSTTProvider::apple, "apple"},
    {SpeechSTTProvider::whisperLocal, "whisper-local"},
    {SpeechSTTProvider::openAIWhisper, "openai-whisper"},
    {SpeechSTTProvider::meta, "meta"},
    {SpeechSTTProvider::google, "google"},
    {SpeechSTTProvider::custom, "custom"},
}};

template <class Table, class Value>
std::string_view nameOf(const Table& table, Value value) {
    for (const auto& [candidate, name] : table)
        if (candidate == value) return name;
    return {};
}

template <class Table>
auto valueOf(const Table& table, std::string_view raw)
    -> std::optional<typename Table::value_type::first_type> {
    for (const auto& [value, name] : table)
        if (name == raw) return value;
    return std::nullopt;
}

}  // namespace

std::string_view rawValue(SpeechTTSProvider provider) {
    return nameOf(ttsNames, provider);
}
std::string_view rawValue(SpeechSTTProvider provider) {
    return nameOf(sttNames, provider);
}
std::optional<SpeechTTSProvider> ttsProviderFrom(std::string_view raw) {
    return valueOf(ttsNames, raw);
}
std::optional<SpeechSTTProvider> sttProviderFrom(std::string_view raw) {
    return valueOf(sttNames, raw);
}

std::string_view sttProviderDisplayName(std::optional<SpeechSTTProvider> provider) {
    switch (provider.value_or(SpeechSTTProvider::apple)) {
        case SpeechSTTProvider::apple:
            return onDeviceRecognizerName;
        case SpeechSTTProvider::whisperLocal:
            return "Whisper (Local)";
        case SpeechSTTProvider::openAIWhisper:
            return "OpenAI Whisper";
        case SpeechSTTProvider::meta:
            return "Meta Muse";
        case SpeechSTTProvider::google:
            return "Google Transcribe";
        case SpeechSTTProvider::custom:
            return "Custom Endpoint";
    }
    return onDeviceRecognizerName;
}

}  // namespace qivra::editor
