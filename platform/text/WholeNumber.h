#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace qivra::platform {

// The whole of `text` as a decimal `Number`: an optional "+" (or "-" where
// `Number` is signed) and digits, nothing before or after; none when it is
// not one or `Number` cannot hold it.
template <std::integral Number>
std::optional<Number> wholeNumber(std::string_view text) {
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && (text.front() < '0' || text.front() > '9'))) return std::nullopt;
    Number value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace qivra::platform
