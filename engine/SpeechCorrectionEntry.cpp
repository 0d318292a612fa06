#include "engine/SpeechCorrectionEntry.h"

namespace qivra {

void to_json(nlohmann::ordered_json& json, const SpeechCorrectionEntry& entry) {
    json = {{"pattern", entry.pattern}, {"replacement", entry.replacement}};
}

void from_json(const nlohmann::ordered_json& json, SpeechCorrectionEntry& entry) {
    json.at("pattern").get_to(entry.pattern);
    json.at("replacement").get_to(entry.replacement);
}

}  // namespace qivra
