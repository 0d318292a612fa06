#pragma once

#include <cstddef>
#include <string_view>

namespace qivra::platform {

// Whether `presented` equals `expected`, in a time that depends only on the
// length of `presented`: no early exit tells an attacker how many leading
// characters were right.
inline bool equalsInConstantTime(std::string_view presented, std::string_view expected) {
    unsigned char difference = presented.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < presented.size(); ++i) {
        const unsigned char want =
            expected.empty() ? 0 : static_cast<unsigned char>(expected[i % expected.size()]);
        difference |= static_cast<unsigned char>(presented[i]) ^ want;
    }
    return difference == 0 && !expected.empty();
}

}  // namespace qivra::platform
