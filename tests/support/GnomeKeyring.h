#pragma once

#include <libsecret/secret.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace qivra::testing {

// The service's PID as the session bus knows it; 0 when nobody owns the name.
inline pid_t secretServicePid() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return 0;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (reply == nullptr) {
        g_clear_error(&error);
        return 0;
    }
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return static_cast<pid_t>(pid);
}

// The last keyring call's error, for a test's message.
inline std::string& keyringCallError() {
    static std::string error;
    return error;
}

// Calls the keyring on this process's session bus; the reply (unref it) or
// nothing, with keyringCallError() saying why.
inline GVariant* callKeyring(const char* path, const char* interface, const char* method,
                             GVariant* arguments) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GVariant* reply = nullptr;
    if (bus != nullptr) {
        reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", path, interface, method,
                                            arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                            nullptr, &error);
        g_object_unref(bus);
    }
    keyringCallError() = error != nullptr ? error->message : "";
    g_clear_error(&error);
    return reply;
}

inline constexpr const char* loginCollection = "/org/freedesktop/secrets/collection/login";

// Locks the login keyring, as a screen lock or a timeout would.
inline bool lockLoginKeyring() {
    const gchar* paths[] = {loginCollection, nullptr};
    GVariant* reply = callKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                  "Lock", g_variant_new("(^ao)", paths));
    if (reply != nullptr) g_variant_unref(reply);
    return reply != nullptr;
}

// Unlocks it with its password, as the user answering the prompt would,
// through gnome-keyring's own interface for that (no prompter needed).
inline bool unlockLoginKeyring(const char* password = "test-pw") {
    // The session wrapping the password lives as long as this connection.
    GDBusConnection* const held = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    const std::unique_ptr<GDBusConnection, void (*)(gpointer)> keep(held, g_object_unref);
    GVariant* opened =
        callKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                    g_variant_new("(sv)", "plain", g_variant_new_string("")));
    if (opened == nullptr) return false;
    const gchar* session = nullptr;
    g_variant_get(opened, "(v&o)", nullptr, &session);
    GVariant* secret = g_variant_new(
        "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password, std::strlen(password), 1),
        "text/plain");
    GVariant* reply = callKeyring(
        "/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
        "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", loginCollection, secret));
    g_variant_unref(opened);
    if (reply != nullptr) g_variant_unref(reply);
    return reply != nullptr;
}

// Runs gnome-keyring with an unlocked login keyring on this process's
// session bus (the desktop tier's private one), its files below `home`, and
// stops it when destroyed. Throws when the keyring does not come up.
class GnomeKeyring {
public:
    explicit GnomeKeyring(const std::filesystem::path& home) {
        const auto runtime = home / "runtime";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        const std::string command = "printf 'test-pw' | env XDG_DATA_HOME='" +
                                    (home / "data").string() + "' XDG_RUNTIME_DIR='" +
                                    runtime.string() + "' HOME='" + home.string() +
                                    "' gnome-keyring-daemon --daemonize --unlock "
                                    "--components=secrets >/dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("gnome-keyring-daemon did not start");
        // The daemon may finish starting after its launcher returns.
        for (int i = 0; i < 500 && daemon_ == 0; ++i) {
            daemon_ = secretServicePid();
            if (daemon_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (daemon_ == 0)
            throw std::runtime_error("gnome-keyring did not take the Secret Service name");
    }
    ~GnomeKeyring() {
        ::kill(daemon_, SIGTERM);
        for (int i = 0; i < 500 && ::kill(daemon_, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    GnomeKeyring(const GnomeKeyring&) = delete;
    GnomeKeyring& operator=(const GnomeKeyring&) = delete;

private:
    pid_t daemon_ = 0;
};

}  // namespace qivra::testing
