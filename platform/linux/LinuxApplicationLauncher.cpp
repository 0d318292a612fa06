#include "platform/linux/LinuxApplicationLauncher.h"

#include <gio/gdesktopappinfo.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/linux/PosixProcessRunner.h"

namespace qivra::platform {

namespace {

struct Unref {
    void operator()(GKeyFile* keys) const { g_key_file_unref(keys); }
    void operator()(gpointer object) const { g_object_unref(object); }
};

// The clean start every launch gets, in the started program before it runs:
// a session of its own, no blocked signals, every handler the default.
void cleanStart(gpointer) {
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int number = 1; number < NSIG; ++number)
        signal(number, SIG_DFL);
}

// The entry at `path` as GIO starts it, with `arguments` after its command
// line: each quoted for the shell rules GIO reads Exec by, its percent signs
// doubled so that GIO takes them as they are.
GDesktopAppInfo* appInfo(const std::string& path, const std::vector<std::string>& arguments) {
    if (arguments.empty()) return g_desktop_app_info_new_from_filename(path.c_str());
    const std::unique_ptr<GKeyFile, Unref> keys(g_key_file_new());
    if (!g_key_file_load_from_file(keys.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
        return nullptr;
    char* exec = g_key_file_get_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP,
                                       G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    if (!exec) return nullptr;
    std::string line = exec;
    g_free(exec);
    for (const auto& argument : arguments) {
        char* quoted = g_shell_quote(argument.c_str());
        line += ' ';
        for (const char* c = quoted; *c; ++c)
            line += *c == '%' ? std::string("%%") : std::string(1, *c);
        g_free(quoted);
    }
    g_key_file_set_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC,
                          line.c_str());
    return g_desktop_app_info_new_from_keyfile(keys.get());
}

void notePid(GDesktopAppInfo*, GPid pid, gpointer started) {
    *static_cast<std::optional<std::int32_t>*>(started) = pid;
}

// Starts a desktop entry through GIO, which reads its Exec line, honours
// TryExec and opens a Terminal=true program in the user's terminal.
std::optional<std::int32_t> startEntry(const std::string& path,
                                       const std::vector<std::string>& targets,
                                       const ApplicationLaunch& launch) {
    const std::unique_ptr<GDesktopAppInfo, Unref> info(appInfo(path, launch.arguments));
    if (!info) return std::nullopt;
    GList* uris = nullptr;
    for (const auto& target : targets) {
        char* uri = target.starts_with('/') ? g_filename_to_uri(target.c_str(), nullptr, nullptr)
                                            : g_strdup(target.c_str());
        if (uri) uris = g_list_append(uris, uri);
    }
    const std::unique_ptr<GAppLaunchContext, Unref> context(g_app_launch_context_new());
    // A time of 0 in the startup id, which toolkits hand the window manager
    // as the first window's user time, keeps the focus where it is.
    if (!launch.activate)
        g_app_launch_context_setenv(context.get(), "DESKTOP_STARTUP_ID", "qivra-launch_TIME0");
    std::optional<std::int32_t> started;
    // Our own child (no intermediate fork), reaped as every program we start.
    const auto flags = static_cast<GSpawnFlags>(
        G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL |
        G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    const bool launched = g_desktop_app_info_launch_uris_as_manager(
        info.get(), uris, context.get(), flags, cleanStart, nullptr, notePid, &started, nullptr);
    g_list_free_full(uris, g_free);
    if (started) reapWhenDone(*started);
    // A D-Bus activated program has no pid of ours to report.
    if (launched && !started) started = 0;
    return launched ? started : std::nullopt;
}

}  // namespace

std::optional<std::int32_t> startApplication(const std::string& path,
                                             const std::vector<std::string>& targets,
                                             const ApplicationLaunch& launch) {
    if (std::filesystem::path(path).extension() == ".desktop")
        return startEntry(path, targets, launch);
    // A program file runs as it is, with the targets as its arguments.
    if (path.empty() || path.front() != '/' || access(path.c_str(), X_OK) != 0) return std::nullopt;
    std::vector<std::string> arguments{path};
    arguments.insert(arguments.end(), targets.begin(), targets.end());
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::optional<std::vector<std::string>> childEnvironment;
    if (!launch.activate)
        childEnvironment = environmentWith({{"DESKTOP_STARTUP_ID", "qivra-launch_TIME0"}});
    try {
        return PosixProcessRunner().start(arguments, std::move(childEnvironment));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace qivra::platform
