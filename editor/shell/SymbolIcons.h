#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qivra::editor {

// The one table from the symbol names the product's windows and menus use
// ("plus", "folder.fill", "bolt.fill", ...) to the freedesktop icon theme's
// symbolic icons (Adwaita). A name the table lacks shows "image-missing".
namespace SymbolIcons {

inline constexpr const char* missingIcon = "image-missing";

// The theme icon for `symbol`.
std::string themeIconName(std::string_view symbol);
// Every row of the table, for tests and tools.
const std::vector<std::pair<std::string_view, std::string_view>>& table();
// Sets the theme ("Adwaita", falling back to "hicolor") and keeps
// /usr/share/icons on the search path, which the offscreen platform and a
// stripped XDG_DATA_DIRS would otherwise lose. Call once at start, after the
// Qt application exists.
void installTheme();

}  // namespace SymbolIcons

}  // namespace qivra::editor
