#pragma once

#include <QIcon>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qivra::platform {

// The one table from the product's symbol names ("plus", "bolt.fill",
// "gearshape", "link"…) to freedesktop icon names, for the tray, the
// palettes, the editor's windows and the coach: each name has a symbolic
// form in Adwaita ("folder-symbolic"), which the windows show tinted.
namespace SymbolIcons {

inline constexpr const char* missingIcon = "image-missing";

// Every row of the table, for tests and tools.
const std::vector<std::pair<std::string_view, std::string_view>>& table();
// The symbolic theme icon for `symbol`; `missingIcon` when the table lacks it.
std::string themeIconName(std::string_view symbol);
// Sets the theme ("Adwaita", falling back to "hicolor") and keeps
// /usr/share/icons on the search path, which the offscreen platform and a
// stripped XDG_DATA_DIRS would otherwise lose. Call once at start, after the
// Qt application exists.
void installTheme();

}  // namespace SymbolIcons

// The symbol's full-colour theme icon, else its symbolic one. The two bolts
// are the product's own, drawn here; the double bolt is 20 × 18 with its
// bolts at x 0 and 7. The engine's status dots ("circle.fill" running,
// "circle" stopped) are drawn in the editor's green and red. An unknown
// symbol gives a null icon.
QIcon symbolIcon(const std::string& symbol);
// The bolt for a tray whose panel is dark (drawn light) or light (drawn
// dark): an XEmbed tray shows the pixels as they are.
QIcon trayBoltIcon(bool darkPanel);
// The bolt as a symbolic icon of the user's icon theme, under this name,
// which a StatusNotifier host recolours to its panel's text.
inline constexpr const char* trayIconName = "qivra-pro-symbolic";
// Its SVG, 16 × 16 in one flat colour as symbolic icons are drawn.
const char* trayIconSvg();
// The same icon in its symbolic form ("folder-symbolic", as Adwaita draws
// for buttons), else the full-colour one; the bolts drawn as above.
QIcon symbolicIcon(const std::string& symbol);
// The freedesktop icon name for `symbol`, empty when there is none.
std::string freedesktopIconName(const std::string& symbol);
// An application's icon: an image file when `name` is the path of one, else
// the theme icon of that name; null for an empty name.
QIcon applicationIcon(const std::string& name);

}  // namespace qivra::platform
