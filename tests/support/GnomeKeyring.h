#pragma once

#include <libsecret/secret.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
