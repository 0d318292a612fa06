#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace qivra::testing {

// Whether `a` and `b` are the same value of the same kinds throughout:
// unlike ==, 1 (unsigned) is not 1 (signed) nor 1.0, and -0.0 is not 0.0.
inline bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case nlohmann::json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
                if (x.key() != y.key() || !sameJson(*x, *y)) return false;
            return true;
        }
        case nlohmann::json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!sameJson(a[i], b[i])) return false;
            return true;
        }
        case nlohmann::json::value_t::number_float:
            return std::bit_cast<std::uint64_t>(a.get<double>()) ==
                   std::bit_cast<std::uint64_t>(b.get<double>());
        default:
            return a == b;
    }
}

inline bool sameJson(const std::optional<nlohmann::json>& a,
                     const std::optional<nlohmann::json>& b) {
    return a.has_value() == b.has_value() && (!a || sameJson(*a, *b));
}

}  // namespace qivra::testing
