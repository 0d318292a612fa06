// Checks the input as the start of a whisper model file of the input's size
// and of a much larger size. Nothing may crash; a header shorter than the
// fixed part is never accepted.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/speech/WhisperModelHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qivra::platform;
    const std::span<const std::uint8_t> head(data, size);
    const bool small = checkWhisperModelHeader(head, size);
    checkWhisperModelHeader(head, std::uintmax_t(1) << 40);
    if (small && size < whisperModelHeaderBytes) std::abort();
    return 0;
}
