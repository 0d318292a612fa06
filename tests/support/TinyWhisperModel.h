#pragma once

#include <cstdint>
#include <string>

namespace qivra::testing {

// A whisper model in the ggml file format whisper.cpp loads, tiny and with
// random weights: one encoder and one decoder layer of width 64, the
// multilingual vocabulary size (so the special tokens sit where whisper.cpp
// expects them), F16 matrices; about 8 MB. It turns any audio into
// nonsense, which is enough to run loading and transcription for real.
std::string tinyWhisperModelBytes(std::uint32_t seed = 1);

}  // namespace qivra::testing
