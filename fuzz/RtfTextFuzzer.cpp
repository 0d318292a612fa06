// Text files a user picks for typing may be RTF of any origin: reading one
// must never crash, hang or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/RtfText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)qivra::platform::plainTextOfRtf(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
