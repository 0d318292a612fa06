#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qivra::platform {

// The count with the noun that agrees with it: "1 shortcut", "0 shortcuts",
// "2 shortcuts". The plural adds "s" to `singular` unless `plural` is given.
inline std::string counted(std::int64_t count, std::string_view singular,
                           std::string_view plural = {}) {
    std::string text = std::to_string(count) + " ";
    if (count == 1) return text.append(singular);
    if (!plural.empty()) return text.append(plural);
    return text.append(singular).append("s");
}

}  // namespace qivra::platform
