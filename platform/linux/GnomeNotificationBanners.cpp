#include "platform/linux/GnomeNotificationBanners.h"

#include <gio/gio.h>

namespace qivra::platform::gnome {

namespace {

constexpr const char* schemaId = "org.gnome.desktop.notifications";
constexpr const char* key = "show-banners";

// The settings of the schema when it is installed with the key, else null;
// the caller unrefs them.
GSettings* bannerSettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (schema == nullptr) return nullptr;
    GSettings* settings = nullptr;
    if (g_settings_schema_has_key(schema, key))
        settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return settings;
}

}  // namespace

bool hasBannerSetting() {
    GSettings* settings = bannerSettings();
    if (settings == nullptr) return false;
    g_object_unref(settings);
    return true;
}

std::optional<bool> showBanners() {
    GSettings* settings = bannerSettings();
    if (settings == nullptr) return std::nullopt;
    const bool shown = g_settings_get_boolean(settings, key) != FALSE;
    g_object_unref(settings);
    return shown;
}

bool setShowBanners(bool show) {
    GSettings* settings = bannerSettings();
    if (settings == nullptr) return false;
    const bool written = g_settings_set_boolean(settings, key, show ? TRUE : FALSE) != FALSE;
    g_settings_sync();
    g_object_unref(settings);
    return written;
}

}  // namespace qivra::platform::gnome
