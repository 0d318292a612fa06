#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "models/json/Base64.h"

namespace qivra {

// An untyped value as property lists and process boundaries carry it: what
// AnyCodable::from reads and AnyCodable::toAny produces. `Null` stands for an
// explicit null; dates have no dynamic-value form.
struct PlainValue {
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    using Date = std::chrono::system_clock::time_point;
    using Array = std::vector<PlainValue>;
    using Map = std::map<std::string, PlainValue>;

    std::variant<Null, std::string, Bytes, bool, std::int64_t, double, Date, Array, Map> value;

    friend bool operator==(const PlainValue&, const PlainValue&) = default;
};

}  // namespace qivra
