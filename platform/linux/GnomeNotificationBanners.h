#pragma once

#include <optional>

namespace qivra::platform::gnome {

// GNOME's notification banners, the setting "show-banners" of
// org.gnome.desktop.notifications read and written through GIO's settings
// (dconf, or the backend GSETTINGS_BACKEND names): banners off is GNOME's
// Do Not Disturb. Any thread.

// Whether the schema with that key is installed.
bool hasBannerSetting();
// The setting, or nothing without the schema.
std::optional<bool> showBanners();
// Writes the setting and waits until the backend has it; false without the schema.
bool setShowBanners(bool show);

}  // namespace qivra::platform::gnome
