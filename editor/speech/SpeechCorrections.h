#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qivra::editor {

// A pattern and what replaces it in recognised text.
using SpeechCorrection = std::pair<std::string, std::string>;

// The fixed corrections: how a recogniser hears the product's and its
// platform's names.
const std::vector<SpeechCorrection>& builtInSpeechCorrections();

// Applies `corrections` in order: every occurrence of a pattern, found left
// to right without locale and ignoring case, becomes its replacement; the
// search goes on behind each replacement, so one that contains its own
// pattern is never matched again. A pattern that is empty after trimming
// is skipped (it would match everywhere). A pair that would take the text
// past `maximumCorrectedBytes` ends the corrections there, so a hostile
// dictionary cannot make it grow without end.
std::string applySpeechCorrections(const std::string& text,
                                   const std::vector<SpeechCorrection>& corrections);

inline constexpr std::size_t maximumCorrectedBytes = 1 << 20;

}  // namespace qivra::editor
