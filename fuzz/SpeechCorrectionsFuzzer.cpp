// Reads the input as a speech dictionary (the JSON of SpeechDictionary.json)
// and a text after the first NUL, then corrects the text with the built-in
// rows and that dictionary. Nothing may crash or hang, and the result stays
// within the growth limit.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/speech/SpeechCorrections.h"
#include "engine/SpeechCorrectionEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view dictionary = input.substr(0, split);
    const std::string text(split == std::string_view::npos ? std::string_view()
                                                           : input.substr(split + 1));

    auto corrections = editor::builtInSpeechCorrections();
    const auto json = nlohmann::ordered_json::parse(dictionary, nullptr, false);
    if (!json.is_discarded() && json.is_array()) {
        try {
            for (const auto& item : json) {
                const auto entry = item.get<SpeechCorrectionEntry>();
                corrections.emplace_back(entry.pattern, entry.replacement);
            }
        } catch (const nlohmann::json::exception&) {
            corrections = editor::builtInSpeechCorrections();
        }
    }
    const std::string corrected = editor::applySpeechCorrections(text, corrections);
    if (corrected.size() > editor::maximumCorrectedBytes + 3 * text.size()) std::abort();
    return 0;
}
