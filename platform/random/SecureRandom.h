#pragma once

#include <cstddef>
#include <span>

namespace qivra::platform {

// Fills `bytes` from the kernel's cryptographic random source (getrandom,
// or /dev/urandom where the call is missing). Throws std::system_error when
// neither answers: callers make tokens and identifiers from these bytes, so
// there is deliberately no weaker fallback.
void fillSecureRandom(std::span<std::byte> bytes);

}  // namespace qivra::platform
