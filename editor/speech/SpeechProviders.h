#pragma once

#include <optional>
#include <string_view>

namespace qivra::editor {

// Who says the product's speech, as stored under "ttsProvider".
enum class SpeechTTSProvider { apple, openAI, elevenLabs, custom };
// Who turns speech into text, as stored under "sttProvider".
enum class SpeechSTTProvider { apple, whisperLocal, openAIWhisper, meta, google, custom };

std::string_view rawValue(SpeechTTSProvider provider);
std::string_view rawValue(SpeechSTTProvider provider);
// The whole text compared exactly with each raw value; anything else
// (another case, the other setting's values, the empty text) is none.
std::optional<SpeechTTSProvider> ttsProviderFrom(std::string_view raw);
std::optional<SpeechSTTProvider> sttProviderFrom(std::string_view raw);
// The recognizer behind the stored "apple" provider on Linux: pocketsphinx,
// on this computer.
inline constexpr const char* onDeviceRecognizerName = "On-Device (PocketSphinx)";
// What status lines and notices call a transcription provider; none is the
// on-device recognizer.
std::string_view sttProviderDisplayName(std::optional<SpeechSTTProvider> provider);

}  // namespace qivra::editor
