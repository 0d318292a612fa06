// Log messages carry outside text (command parameters, agent requests):
// masking them must never crash or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/DebugLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)qivra::DebugLog::redactSecrets(text);
    (void)qivra::DebugLog::mask(text);
    (void)qivra::DebugLog::isSensitiveKey(text);
    return 0;
}
