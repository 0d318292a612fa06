#pragma once

#include <QIcon>
#include <string>

namespace qivra::platform {

// The one table from the product's symbol names ("bolt.fill", "gearshape",
// "link"…) to freedesktop icon names, for the tray and the editor. The two
// bolts are the product's own, drawn here; the double bolt is 20 × 18 with
// its bolts at x 0 and 7. An unknown symbol gives a null icon.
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
// for buttons), else the full-colour one.
QIcon symbolicIcon(const std::string& symbol);
// The freedesktop icon name for `symbol`, empty when there is none.
std::string freedesktopIconName(const std::string& symbol);

}  // namespace qivra::platform
