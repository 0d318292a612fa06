#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "models/json/Coding.h"
#include "models/json/FieldReader.h"

namespace qivra {

// The identifier of every stored record and of every reference between them.
struct EntityID {
    std::uint32_t rawValue = 0;

    constexpr EntityID() = default;
    constexpr EntityID(std::uint32_t value) : rawValue(value) {}  // NOLINT: built from literals

    constexpr std::uint32_t id() const { return rawValue; }
    std::string description() const { return std::to_string(rawValue); }

    friend constexpr bool operator==(EntityID, EntityID) = default;
    friend constexpr auto operator<=>(EntityID, EntityID) = default;
};

// {"rawValue": n}; a bare number is no identifier.
void to_json(Json& out, const EntityID& id);
void decodeFields(coding::FieldReader& in, EntityID& id);
void from_json(const Json& in, EntityID& id);

}  // namespace qivra

template <>
struct std::hash<qivra::EntityID> {
    std::size_t operator()(qivra::EntityID id) const noexcept {
        return std::hash<std::uint32_t>{}(id.rawValue);
    }
};

namespace qivra {
// A set of identifiers, such as the contexts active now.
using EntityIDSet = std::unordered_set<EntityID>;
}  // namespace qivra
