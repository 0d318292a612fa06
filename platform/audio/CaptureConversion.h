#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// The format speech recognisers take: mono 32-bit float at 16 kHz.
inline constexpr int recognitionSampleRate = 16000;

// How many 16 kHz samples one capture buffer of `frames` at `sampleRate`
// yields: ⌊frames × 16000 ÷ sampleRate⌋. None for a rate of 0 or below, or a
// count that does not fit 32 bits: such a buffer is dropped.
std::optional<std::size_t> recognitionCapacity(std::size_t frames, int sampleRate);

// One capture buffer (interleaved floats in `format`) down-mixed to mono and
// resampled to 16 kHz with libsoxr, at most `recognitionCapacity` samples.
// Each buffer is converted on its own. None when the buffer must be dropped
// (bad format, ragged length, a resampler failure). Pure; any thread.
std::optional<std::vector<float>> convertForRecognition(std::span<const float> interleaved,
                                                        AudioFormat format);

}  // namespace qivra::platform
