#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qivra::platform {

// A 128-bit universally unique identifier. Its text is the standard
// 8-4-4-4-12 form in upper-case hexadecimal, which is also its JSON form.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero), the state of a value about to be read.
    Uuid() = default;
    explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A new version 4 (random) identifier from the cryptographic random source.
    static Uuid random();
    // `count` new identifiers from one read of that source.
    static std::vector<Uuid> random(std::size_t count);
    // Reads the standard text form in either case; nothing for anything else.
    static std::optional<Uuid> fromString(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    std::string uuidString() const;

    bool operator==(const Uuid&) const = default;

private:
    Bytes bytes_{};
};

void to_json(nlohmann::json& json, const Uuid& uuid);
void from_json(const nlohmann::json& json, Uuid& uuid);

}  // namespace qivra::platform

template <>
struct std::hash<qivra::platform::Uuid> {
    std::size_t operator()(const qivra::platform::Uuid& uuid) const noexcept {
        return std::hash<std::string_view>{}(std::string_view(
            reinterpret_cast<const char*>(uuid.bytes().data()), uuid.bytes().size()));
    }
};
