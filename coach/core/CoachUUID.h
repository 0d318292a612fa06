#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tovira {

// A random (version 4) UUID. Written as 8-4-4-4-12 upper-case hexadecimal;
// read in either case.
class CoachUUID {
public:
    static CoachUUID random();
    static std::optional<CoachUUID> fromString(std::string_view text);

    std::string string() const;
    auto operator<=>(const CoachUUID&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

void to_json(nlohmann::json& json, const CoachUUID& uuid);
void from_json(const nlohmann::json& json, CoachUUID& uuid);

}  // namespace tovira
