#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace qivra {

// One correction of the speech dictionary: text recognised as `pattern` is
// replaced by `replacement`.
struct SpeechCorrectionEntry {
    std::string pattern;
    std::string replacement;
};

// Both keys are required; a missing or non-text one fails the decode.
void to_json(nlohmann::ordered_json& json, const SpeechCorrectionEntry& entry);
void from_json(const nlohmann::ordered_json& json, SpeechCorrectionEntry& entry);

}  // namespace qivra
