// Skill packages come from the internet: reading one must fail cleanly,
// never crash, whatever the bytes.
#include <cstddef>
#include <cstdint>

#include "models/json/CodingError.h"
#include "models/skills/Skill.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json document = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return 0;
    try {
        const auto skill = qivra::coding::decodeValue<qivra::Skill>(document);
        // What was read must write and read back the same.
        const auto again = qivra::coding::decodeValue<qivra::Skill>(qivra::coding::encode(skill));
        if (qivra::coding::encode(again) != qivra::coding::encode(skill)) __builtin_trap();
    } catch (const qivra::DecodingError&) {
    }
    return 0;
}
