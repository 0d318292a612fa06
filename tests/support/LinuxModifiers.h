#pragma once

#include <cstdint>

#include "models/keys/ModifierFlags.h"

namespace qivra::testing {

// The stored modifier bits under the names an X11 desktop gives the keys
// (Command is Ctrl, Control is Super, Option is Alt).
inline constexpr std::uint64_t ctrl = ModifierFlag::command;
inline constexpr std::uint64_t alt = ModifierFlag::option;
inline constexpr std::uint64_t super = ModifierFlag::control;

}  // namespace qivra::testing
