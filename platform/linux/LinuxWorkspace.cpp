#include "platform/linux/LinuxWorkspace.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/linux/DesktopEntryCatalog.h"
#include "platform/linux/LinuxApplicationLauncher.h"
#include "platform/linux/LinuxWorkspaceConnection.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/UrlHandlers.h"
#include "platform/linux/X11ApplicationWatch.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/XdgOpen.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/Tilde.h"
#include "platform/process/ProcessGroups.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"

namespace qivra::platform {

namespace {

// A process's executable: its path when /proc shows it (our user's
// processes), else only its name.
struct Executable {
    std::optional<std::filesystem::path> path;
    std::string name;
};

Executable executableOf(std::int32_t pid) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error) return {exe, exe.filename().string()};
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return {std::nullopt, name};
}

// When `pid` started: its start time in /proc/PID/stat (clock ticks after
// boot) after the boot time in /proc/stat.
std::optional<TimePoint> launchDateOf(std::int32_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(statFile, stat);
    // The command name in parentheses may hold blanks; fields follow its ")".
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int index = 3; fields >> field; ++index)
        if (index == 22) {
            ticks = std::stoull(field);
            break;
        }
    // Read once: the boot time holds for the process's life, and /proc/stat
    // is long (a line per processor and interrupt) for a front-window query.
    static const long long bootSeconds = [] {
        std::ifstream boot("/proc/stat");
        for (std::string line; std::getline(boot, line);)
            if (line.starts_with("btime ")) return std::stoll(line.substr(6));
        return -1LL;
    }();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (bootSeconds < 0 || ticks == 0 || ticksPerSecond <= 0) return std::nullopt;
    return TimePoint(std::chrono::seconds(bootSeconds)) +
           std::chrono::duration_cast<Duration>(
               std::chrono::duration<double>(static_cast<double>(ticks) / ticksPerSecond));
}

}  // namespace

struct LinuxWorkspace::PreparedQuestion {
    Connection::FrontQuestion question;
    MonotonicTime askedAt;
};

LinuxWorkspace::LinuxWorkspace(std::optional<std::string> ownDesktopId, Environment environment,
                               const MonotonicClock& clock)
    : own_(std::move(ownDesktopId)),
      environment_(std::move(environment)),
      entries_(std::make_unique<DesktopEntryCatalog>(environment_)),
      clock_(clock),
      connection_(std::make_unique<Connection>(environment_)) {}

LinuxWorkspace::~LinuxWorkspace() = default;

SeamStatus LinuxWorkspace::status() const {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_))
        return {false, false, "Running applications can only be listed in an X11 session."};
    return {true, true, {}};
}

std::vector<RunningApplication> LinuxWorkspace::runningApplications() const {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_)) return {};
    const auto [active, windows] = connection_->activeAndClients();
    return applicationsOf(windows, connection_->describe(windows), active, 0);
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() const {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_)) return std::nullopt;
    const auto [active, windows] = connection_->activeAndClients();
    return applicationOfWindow(active, windows);
}

std::optional<RunningApplication> LinuxWorkspace::windowApplication(std::uint64_t window) const {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_)) return std::nullopt;
    auto application = applicationOfWindow(window, connection_->activeAndClients().second);
    if (application) application->active = false;  // named, not asked whether in front
    return application;
}

void LinuxWorkspace::prepareOwnWindowInFront() const {
    // Never waits for another user of the connection, nor connects: the
    // question is then simply asked when it comes.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock || !connection_->x11 || connection_->x11->isBroken()) return;
    // A question asked again replaces the one before.
    if (prepared_ && prepared_->question.generation == connection_->generation)
        connection_->forget(prepared_->question);
    prepared_ =
        std::make_unique<PreparedQuestion>(PreparedQuestion{connection_->askFront(), clock_.now()});
}

std::optional<bool> LinuxWorkspace::ownWindowInFront() const {
    {
        std::lock_guard lock(mutex_);
        if (!connection_->connect(environment_)) return std::nullopt;
        // A question sent a moment ago is answered as this one; an older one
        // (or one of a connection since replaced) is not.
        std::optional<Connection::FrontQuestion> question;
        if (auto prepared = std::move(prepared_);
            prepared && prepared->question.generation == connection_->generation) {
            if (clock_.now() - prepared->askedAt <= preparedQuestionLife)
                question = prepared->question;
            else
                connection_->forget(prepared->question);
        }
        const auto [active, pid] =
            connection_->frontWindowProcess(question ? *question : connection_->askFront());
        if (active == 0) return std::nullopt;
        if (pid > 0) return pid == getpid();
    }
    // A window naming no process: known by its class, as the front application.
    return Workspace::ownWindowInFront();
}

// The application of `window` among the client windows `windows`; nullopt
// for no window. Called with the mutex held.
std::optional<RunningApplication> LinuxWorkspace::applicationOfWindow(
    unsigned long window, std::vector<unsigned long> windows) const {
    if (window == 0) return std::nullopt;
    // The window is described with the others, in the same round trip.
    const bool listed = std::find(windows.begin(), windows.end(), window) != windows.end();
    if (!listed) windows.push_back(window);
    auto clients = connection_->describe(windows);
    const ClientWindow client =
        clients[std::find(windows.begin(), windows.end(), window) - windows.begin()];
    if (!listed) {
        windows.pop_back();
        clients.pop_back();
    }
    if (client.pid > 0) {
        auto applications = applicationsOf(windows, clients, window, client.pid);
        if (!applications.empty()) return std::move(applications.front());
    }
    // No process of ours behind it: known by its class alone, else an
    // unknown application of its own — never the one in front before.
    RunningApplication application;
    application.active = true;
    application.hidden = client.iconic;
    application.activationPolicy =
        client.skipsTaskbar ? ActivationPolicy::Accessory : ActivationPolicy::Regular;
    if (client.windowClass.empty()) return application;
    if (const auto* entry = desktopEntryFor(*entries_->entries(), client.windowClass, {})) {
        application.bundleIdentifier = entry->id;
        application.bundlePath = entry->file.string();
        application.localizedName = entry->name;
    } else {
        application.bundleIdentifier = application.localizedName = client.windowClass;
    }
    return application;
}

// The applications of the client windows `windows`, described in `clients`:
// those of `pid` only, unless it is 0. Called with the mutex held.
std::vector<RunningApplication> LinuxWorkspace::applicationsOf(
    const std::vector<unsigned long>& windows, const std::vector<ClientWindow>& clients,
    unsigned long active, std::int32_t pid) const {
    std::vector<RunningApplication> applications;
    const auto entries = entries_->entries();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const ClientWindow& client = clients[i];
        const Window window = windows[i];
        if (client.pid <= 0 || (pid != 0 && client.pid != pid)) continue;
        const auto policy =
            client.skipsTaskbar ? ActivationPolicy::Accessory : ActivationPolicy::Regular;
        auto same = [&](const RunningApplication& a) { return a.pid == client.pid; };
        if (auto found = std::find_if(applications.begin(), applications.end(), same);
            found != applications.end()) {
            // One task-bar window makes the whole program a regular application.
            if (policy == ActivationPolicy::Regular) found->activationPolicy = policy;
            found->active |= window == active;
            found->hidden &= client.iconic;
            continue;
        }
        RunningApplication application;
        application.pid = client.pid;
        application.activationPolicy = policy;
        application.terminated = processEnded(client.pid);
        application.launchDate = launchDateOf(client.pid);
        application.active = window == active;
        application.hidden = client.iconic;
        const Executable executable = executableOf(client.pid);
        if (const auto* entry = desktopEntryFor(*entries, client.windowClass, executable.name)) {
            application.bundleIdentifier = entry->id;
            application.bundlePath = entry->file.string();
            application.localizedName = entry->name;
        } else {
            // A program without an entry (started from a shell, a script,
            // an AppImage) is still an application to type into.
            const std::string name =
                !client.windowClass.empty() ? client.windowClass : executable.name;
            if (!name.empty()) application.bundleIdentifier = application.localizedName = name;
            if (executable.path) application.bundlePath = executable.path->string();
            // Without an entry of its own, this product is still itself.
            if (client.pid == getpid()) application.bundleIdentifier = own_;
        }
        applications.push_back(std::move(application));
    }
    return applications;
}

bool LinuxWorkspace::activate(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_) || pid <= 0) return false;
    Display* display = connection_->display;
    const Window root = DefaultRootWindow(display);
    for (auto window : connection_->cardinals(root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        if (connection_->describe(window).pid != pid) continue;
        connection_->message(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
        XFlush(display);
        return true;
    }
    return false;
}

std::vector<RunningProcess> LinuxWorkspace::userProcesses() const {
    std::vector<RunningProcess> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
        // The kernel reports a size of 0 for it: read the one line it holds.
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (!std::getline(comm, command)) continue;
        processes.push_back({std::stoi(name), std::move(command)});
    }
    return processes;
}

bool LinuxWorkspace::openURL(const std::string& url) {
    if (!url.starts_with("file://")) return openWithXdgOpen(url);
    // A document goes to the application the user chose for its type (the
    // mimeapps.list defaults), else its type's ancestors' ("text/plain"),
    // as an absolute path; an address into the document (a section of a
    // page) goes whole, as browsers take it.
    const std::string_view address(url);
    const auto fragment = address.find('#');
    const auto path = percentDecoded(address.substr(7, fragment - 7));
    if (!path || path->empty() || path->front() != '/') return false;
    const std::string argument = fragment == std::string_view::npos ? *path : url;
    for (const std::string& id : documentHandlersFor(*path, environment_)) {
        const auto entry = applicationPath(id);
        if (entry && openApplication(*entry, {argument})) return true;
    }
    return false;
}

bool LinuxWorkspace::hasURLHandler(const std::string& scheme) const {
    return urlHandlerFor(scheme, environment_).has_value();
}

std::optional<std::string> LinuxWorkspace::resolveApplication(const std::string& text) const {
    const std::string expanded = expandingTilde(text, AppPaths::homeFolder(environment_));
    if (expanded.empty()) return std::nullopt;
    const auto folders = applicationFolders(environment_);
    if (expanded.front() == '/') {
        if (desktopEntryAt(expanded, folders)) return expanded;
        return std::nullopt;
    }
    const std::string file = expanded.ends_with(".desktop") ? expanded : expanded + ".desktop";
    for (const auto& folder : folders)
        if (desktopEntryAt(folder / file, folders)) return (folder / file).string();
    for (const auto& entry : *entries_->entries())
        if (equalsIgnoringCase(entry.name, expanded)) return entry.file.string();
    if (expanded.find('.') != std::string::npos && !expanded.ends_with(".desktop"))
        return applicationPath(expanded);
    return std::nullopt;
}

std::optional<RunningApplication> LinuxWorkspace::application(std::int32_t pid) const {
    std::lock_guard lock(mutex_);
    if (pid <= 0 || !connection_->connect(environment_)) return std::nullopt;
    const auto [active, windows] = connection_->activeAndClients();
    auto applications = applicationsOf(windows, connection_->describe(windows), active, pid);
    if (applications.empty()) return std::nullopt;
    return std::move(applications.front());
}

bool LinuxWorkspace::toEachWindow(std::int32_t pid,
                                  const std::function<void(unsigned long window)>& send) {
    std::lock_guard lock(mutex_);
    if (!connection_->connect(environment_) || pid <= 0) return false;
    const auto windows = connection_->windowsOf(pid);
    for (auto window : windows)
        send(window);
    XFlush(connection_->display);
    return !windows.empty();
}

bool LinuxWorkspace::hide(std::int32_t pid) {
    return toEachWindow(pid, [&](unsigned long window) {
        Display* display = connection_->display;
        XIconifyWindow(display, window, DefaultScreen(display));
    });
}

bool LinuxWorkspace::unhide(std::int32_t pid) {
    // Mapping an iconified window asks the window manager to show it again.
    return toEachWindow(pid, [&](unsigned long window) {
        if (connection_->describe(window).iconic) XMapWindow(connection_->display, window);
    });
}

void LinuxWorkspace::unminimizeWindows(std::int32_t pid) {
    // On X11 a minimized window is an iconified one.
    unhide(pid);
}

bool LinuxWorkspace::requestQuit(std::int32_t pid) {
    return toEachWindow(pid, [&](unsigned long window) { connection_->close(window); });
}

bool LinuxWorkspace::forceQuit(std::int32_t pid) {
    if (pid <= 0 || pid == getpid()) return false;
    std::lock_guard lock(mutex_);
    const bool again = !askedToEnd_.insert(pid).second;
    return kill(pid, again ? SIGKILL : SIGTERM) == 0;
}

std::optional<std::int32_t> LinuxWorkspace::openApplication(
    const std::string& path, const std::vector<std::string>& targets) {
    return startApplication(path, targets, {});
}

std::optional<std::string> LinuxWorkspace::applicationPath(
    const std::string& bundleIdentifier) const {
    for (const auto& entry : *entries_->entries())
        if (entry.id == bundleIdentifier) return entry.file.string();
    return std::nullopt;
}

std::optional<std::string> LinuxWorkspace::displayName(const std::string& path) const {
    if (auto entry = desktopEntryAt(path, applicationFolders(environment_))) return entry->name;
    return std::nullopt;
}

std::optional<std::string> LinuxWorkspace::bundleIdentifier(const std::string& path) const {
    if (auto entry = desktopEntryAt(path, applicationFolders(environment_))) return entry->id;
    return std::nullopt;
}

std::optional<std::string> LinuxWorkspace::iconName(const std::string& path) const {
    auto entry = desktopEntryAt(path, applicationFolders(environment_));
    if (!entry || entry->icon.empty()) return std::nullopt;
    return entry->icon;
}

std::vector<std::string> LinuxWorkspace::standardApplicationFolders() const {
    std::vector<std::string> folders;
    for (const auto& folder : applicationFolders(environment_))
        folders.push_back(folder.string() + "/");
    return folders;
}

void LinuxWorkspace::tell(ApplicationEvent::Kind kind, std::int32_t pid) {
    auto told = application(pid);
    if (told) {
        known_[pid] = *told;
    } else {
        const auto found = known_.find(pid);
        if (found == known_.end()) return;
        told = found->second;
        told->terminated = processEnded(pid);
    }
    if (kind == ApplicationEvent::Kind::Terminated) known_.erase(pid);
    tellObservers({kind, *told});
}

void LinuxWorkspace::tellActivation(unsigned long window) {
    std::optional<RunningApplication> told;
    {
        std::lock_guard lock(mutex_);
        if (!connection_->connect(environment_)) return;
        told = applicationOfWindow(window, connection_->activeAndClients().second);
    }
    if (!told) return;
    if (told->pid > 0) known_[told->pid] = *told;
    tellObservers({ApplicationEvent::Kind::Activated, *told});
}

void LinuxWorkspace::tellObservers(const ApplicationEvent& event) {
    // An observer may remove itself (or others) while it is told.
    const auto observers = observers_;
    for (const auto& [token, observer] : observers)
        observer(event);
}

ApplicationObserverToken LinuxWorkspace::addApplicationObserver(ApplicationObserver observer) {
    if (!watch_) {
        // What runs already, so its end can be told once its windows are gone.
        for (auto& application : runningApplications())
            known_[application.pid] = application;
        watch_ = X11ApplicationWatch::start(
            environment_,
            {[this](unsigned long window) { tellActivation(window); },
             [this](std::int32_t pid) { tell(ApplicationEvent::Kind::Launched, pid); },
             [this](std::int32_t pid) { tell(ApplicationEvent::Kind::Terminated, pid); }});
    }
    const auto token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void LinuxWorkspace::removeApplicationObserver(ApplicationObserverToken token) {
    observers_.erase(token);
    if (!observers_.empty()) return;
    watch_.reset();
    known_.clear();
}

}  // namespace qivra::platform
