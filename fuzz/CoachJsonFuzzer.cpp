// Provider replies and stored conversations are outside input: reading them
// must fail cleanly, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "coach/core/CoachConversationFile.h"
#include "coach/core/CoachJson.h"
#include "coach/core/CoachLLMError.h"
#include "coach/core/LLMDialect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] < 4) {
            (void)tovira::readDialectReply(static_cast<tovira::LLMDialect>(data[0]), text);
        } else {
            // The conversation file as the coach reads it, written back.
            (void)tovira::CoachConversationFile::encode(
                tovira::CoachConversationFile::decode(text));
        }
    } catch (const tovira::CoachLLMError&) {
    } catch (const tovira::DecodingError&) {
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
