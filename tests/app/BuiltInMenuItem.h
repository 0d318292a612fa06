#pragma once

#include <utility>

#include "models/menus/QVMenu.h"

namespace qivra::testing {

// A built-in item of a test menu.
inline MenuItem builtInItem(MenuItemParams params, bool active = true) {
    return {MenuItemType::builtIn, active, std::move(params)};
}

}  // namespace qivra::testing
