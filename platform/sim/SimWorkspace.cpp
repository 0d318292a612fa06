#include "platform/sim/SimWorkspace.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/time/ReferenceDate.h"

namespace qivra::platform {

namespace {

using json = nlohmann::json;

SimWorkspace::QuitBehaviour quitBehaviourOf(const json& app) {
    const std::string text = app.value("quit", "quits");
    if (text == "quits") return SimWorkspace::QuitBehaviour::Quits;
    if (text == "asks to save") return SimWorkspace::QuitBehaviour::AsksToSave;
    if (text == "ignores") return SimWorkspace::QuitBehaviour::Ignores;
    throw std::invalid_argument("Unknown quit behaviour \"" + text + "\"");
}

ActivationPolicy policyOf(const json& app) {
    const std::string text = app.value("policy", "regular");
    if (text == "regular") return ActivationPolicy::Regular;
    if (text == "accessory") return ActivationPolicy::Accessory;
    if (text == "prohibited") return ActivationPolicy::Prohibited;
    throw std::invalid_argument("Unknown activation policy \"" + text + "\"");
}

std::optional<std::string> optionalAppText(const json& app, const char* key) {
    if (!app.contains(key) || app[key].is_null()) return std::nullopt;
    return app[key].get<std::string>();
}

RunningApplication applicationOf(const json& app) {
    RunningApplication application;
    application.pid = app.value("pid", 0);
    application.bundleIdentifier = optionalAppText(app, "id");
    application.localizedName = optionalAppText(app, "name");
    application.bundlePath = optionalAppText(app, "path");
    application.activationPolicy = policyOf(app);
    if (app.contains("launched"))
        application.launchDate = dateFromReferenceSeconds(app["launched"].get<double>());
    return application;
}

}  // namespace

std::unique_ptr<SimWorkspace> SimWorkspace::fromFixture(const json& fixture) {
    if (!fixture.is_object()) throw std::invalid_argument("A desktop fixture is a JSON object");
    try {
        auto workspace = std::make_unique<SimWorkspace>(
            fixture.contains("own") ? optionalAppText(fixture, "own")
                                    : std::optional<std::string>("qivra-pro"));
        for (const auto& app : fixture.value("apps", json::array())) {
            workspace->launch(applicationOf(app), quitBehaviourOf(app));
            // A listed application can be opened again once it quit.
            if (app.value("installed", true))
                workspace->install(applicationOf(app), quitBehaviourOf(app));
            if (app.value("hidden", false)) workspace->hide(app.value("pid", 0));
        }
        for (const auto& bundle : fixture.value("installed", json::array()))
            workspace->install(applicationOf(bundle), quitBehaviourOf(bundle));
        workspace->frontPid_ = fixture.value("front", 0);
        workspace->calls_.clear();
        return workspace;
    } catch (const json::exception& error) {
        throw std::invalid_argument(std::string("Unreadable desktop fixture: ") + error.what());
    }
}

std::vector<RunningApplication> SimWorkspace::snapshot() const {
    std::vector<RunningApplication> applications;
    for (const auto& entry : applications_) {
        RunningApplication application = entry.application;
        application.active = application.pid == frontPid_ && frontPid_ != 0;
        application.hidden = entry.hidden;
        applications.push_back(std::move(application));
    }
    return applications;
}

SimWorkspace::Entry* SimWorkspace::find(std::int32_t pid) {
    for (auto& entry : applications_)
        if (entry.application.pid == pid) return &entry;
    return nullptr;
}

void SimWorkspace::record(std::string call) {
    calls_.push_back(std::move(call));
}

void SimWorkspace::notify(ApplicationEvent::Kind kind, const RunningApplication& application) {
    std::vector<ApplicationObserver> observers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, observer] : observers_)
            observers.push_back(observer);
    }
    for (const auto& observer : observers)
        observer({kind, application});
}

std::vector<RunningApplication> SimWorkspace::runningApplications() const {
    std::lock_guard lock(mutex_);
    return snapshot();
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() const {
    std::lock_guard lock(mutex_);
    for (const auto& application : snapshot())
        if (application.active) return application;
    return std::nullopt;
}

std::optional<RunningApplication> SimWorkspace::application(std::int32_t pid) const {
    std::lock_guard lock(mutex_);
    for (const auto& application : snapshot())
        if (application.pid == pid) return application;
    return std::nullopt;
}

void SimWorkspace::launch(RunningApplication application, QuitBehaviour quitBehaviour) {
    const RunningApplication launched = application;
    {
        std::lock_guard lock(mutex_);
        if (Entry* found = find(application.pid)) {
            // The same process described anew: no launch.
            *found = {std::move(application), quitBehaviour};
            return;
        }
        applications_.push_back({std::move(application), quitBehaviour});
    }
    notify(ApplicationEvent::Kind::Launched, launched);
}

void SimWorkspace::install(RunningApplication bundle, QuitBehaviour quitBehaviour) {
    std::lock_guard lock(mutex_);
    installed_.push_back({std::move(bundle), quitBehaviour});
}

void SimWorkspace::quit(std::int32_t pid) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(processes_, [&](const RunningProcess& p) { return p.pid == pid; });
    }
    end(pid);
}

void SimWorkspace::end(std::int32_t pid) {
    std::optional<RunningApplication> ended;
    {
        std::lock_guard lock(mutex_);
        auto same = [&](const Entry& e) { return e.application.pid == pid; };
        auto found = std::find_if(applications_.begin(), applications_.end(), same);
        if (found == applications_.end()) return;
        ended = found->application;
        ended->terminated = true;
        applications_.erase(found);
        if (frontPid_ == pid) frontPid_ = 0;
    }
    notify(ApplicationEvent::Kind::Terminated, *ended);
}

void SimWorkspace::startProcess(RunningProcess process) {
    std::lock_guard lock(mutex_);
    processes_.push_back(std::move(process));
}

std::vector<RunningProcess> SimWorkspace::userProcesses() const {
    std::lock_guard lock(mutex_);
    std::vector<RunningProcess> processes;
    for (const auto& entry : applications_) {
        if (!entry.application.terminated)
            processes.push_back(
                {entry.application.pid, entry.application.localizedName.value_or("")});
    }
    processes.insert(processes.end(), processes_.begin(), processes_.end());
    return processes;
}

void SimWorkspace::markTerminated(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    if (Entry* entry = find(pid)) entry->application.terminated = true;
}

void SimWorkspace::refuseActivations(bool refuse) {
    std::lock_guard lock(mutex_);
    refusesActivation_ = refuse;
}

bool SimWorkspace::activate(std::int32_t pid) {
    RunningApplication activated;
    {
        std::lock_guard lock(mutex_);
        record("activate " + std::to_string(pid));
        Entry* entry = find(pid);
        if (!entry || entry->application.terminated) return false;
        if (refusesActivation_) return true;  // asked, and nothing came of it
        entry->hidden = false;
        frontPid_ = pid;
        activated = entry->application;
        activated.active = true;
    }
    notify(ApplicationEvent::Kind::Activated, activated);
    return true;
}

void SimWorkspace::bringToFront(std::int32_t pid) {
    std::optional<RunningApplication> activated;
    {
        std::lock_guard lock(mutex_);
        frontPid_ = pid;
        if (Entry* entry = find(pid)) {
            activated = entry->application;
            activated->active = true;
        }
    }
    if (activated) notify(ApplicationEvent::Kind::Activated, *activated);
}

bool SimWorkspace::hide(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    record("hide " + std::to_string(pid));
    Entry* entry = find(pid);
    if (!entry || entry->application.terminated) return false;
    entry->hidden = true;
    return true;
}

bool SimWorkspace::unhide(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    record("unhide " + std::to_string(pid));
    Entry* entry = find(pid);
    if (!entry || entry->application.terminated) return false;
    entry->hidden = false;
    return true;
}

void SimWorkspace::unminimizeWindows(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    record("unminimize " + std::to_string(pid));
    if (Entry* entry = find(pid)) entry->minimized = false;
}

bool SimWorkspace::requestQuit(std::int32_t pid) {
    bool quits = false;
    {
        std::lock_guard lock(mutex_);
        record("requestQuit " + std::to_string(pid));
        Entry* entry = find(pid);
        if (!entry) return false;
        quits = entry->quitBehaviour == QuitBehaviour::Quits;
    }
    if (quits) end(pid);
    return true;
}

bool SimWorkspace::forceQuit(std::int32_t pid) {
    bool ends = false;
    {
        std::lock_guard lock(mutex_);
        record("forceQuit " + std::to_string(pid));
        Entry* entry = find(pid);
        if (!entry) return false;
        ends = entry->quitBehaviour != QuitBehaviour::Ignores;
    }
    if (ends) end(pid);
    return true;
}

std::optional<std::int32_t> SimWorkspace::openApplication(const std::string& path,
                                                          const std::vector<std::string>& targets) {
    RunningApplication launched;
    {
        std::lock_guard lock(mutex_);
        std::string call = "open " + path;
        for (const auto& target : targets)
            call += " " + target;
        record(std::move(call));
        std::optional<Installed> bundle;
        for (const auto& installed : installed_)
            if (installed.bundle.bundlePath == path) bundle = installed;
        for (const auto& entry : applications_)
            if (!bundle && entry.application.bundlePath == path)
                bundle = Installed{entry.application, entry.quitBehaviour};
        if (!bundle) return std::nullopt;
        launched = bundle->bundle;
        launched.pid = nextPid_++;
        launched.terminated = false;
        TimePoint latest = dateFromReferenceSeconds(0);
        for (const auto& entry : applications_)
            latest = std::max(latest, entry.application.launchDate.value_or(latest));
        launched.launchDate = latest + std::chrono::seconds(1);
        applications_.push_back({launched, bundle->quitBehaviour});
        frontPid_ = launched.pid;
        launched.active = true;
    }
    notify(ApplicationEvent::Kind::Launched, launched);
    notify(ApplicationEvent::Kind::Activated, launched);
    return launched.pid;
}

std::optional<std::string> SimWorkspace::applicationPath(
    const std::string& bundleIdentifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& installed : installed_)
        if (installed.bundle.bundleIdentifier == bundleIdentifier)
            return installed.bundle.bundlePath;
    return std::nullopt;
}

std::optional<RunningApplication> SimWorkspace::bundleAt(const std::string& path) const {
    std::lock_guard lock(mutex_);
    for (const auto& installed : installed_)
        if (installed.bundle.bundlePath == path) return installed.bundle;
    for (const auto& entry : applications_)
        if (entry.application.bundlePath == path) return entry.application;
    return std::nullopt;
}

std::optional<std::string> SimWorkspace::displayName(const std::string& path) const {
    const auto bundle = bundleAt(path);
    return bundle ? bundle->localizedName : std::nullopt;
}

std::optional<std::string> SimWorkspace::bundleIdentifier(const std::string& path) const {
    const auto bundle = bundleAt(path);
    return bundle ? bundle->bundleIdentifier : std::nullopt;
}

std::vector<std::string> SimWorkspace::standardApplicationFolders() const {
    return {"/Applications/", "/System/Applications/", "/System/Library/CoreServices/"};
}

ApplicationObserverToken SimWorkspace::addApplicationObserver(ApplicationObserver observer) {
    std::lock_guard lock(mutex_);
    const auto token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void SimWorkspace::removeApplicationObserver(ApplicationObserverToken token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

bool SimWorkspace::openURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    openedURLs_.push_back(url);
    return !refuseURL_ || !refuseURL_(url);
}

void SimWorkspace::refuseURLs(std::function<bool(const std::string&)> refuse) {
    std::lock_guard lock(mutex_);
    refuseURL_ = std::move(refuse);
}

bool SimWorkspace::hasURLHandler(const std::string& scheme) const {
    std::lock_guard lock(mutex_);
    const auto found = urlHandlers_.find(scheme);
    return found != urlHandlers_.end() && found->second;
}

void SimWorkspace::setURLHandler(const std::string& scheme, bool handled) {
    std::lock_guard lock(mutex_);
    urlHandlers_[scheme] = handled;
}

std::optional<std::string> SimWorkspace::iconName(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = iconNames_.find(path);
    return found == iconNames_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void SimWorkspace::setIconName(const std::string& path, std::string name) {
    std::lock_guard lock(mutex_);
    iconNames_[path] = std::move(name);
}

std::optional<std::string> SimWorkspace::resolveApplication(const std::string& text) const {
    if (text.empty()) return std::nullopt;
    if (text.front() == '/') {
        if (bundleAt(text)) return text;
        return std::nullopt;
    }
    const std::string file = text.ends_with(".app") ? text : text + ".app";
    for (const auto& folder : standardApplicationFolders())
        if (bundleAt(folder + file)) return folder + file;
    {
        std::lock_guard lock(mutex_);
        for (const auto& installed : installed_)
            if (installed.bundle.localizedName == text) return installed.bundle.bundlePath;
    }
    if (text.find('.') != std::string::npos && !text.ends_with(".app"))
        return applicationPath(text);
    return std::nullopt;
}

std::vector<std::string> SimWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

std::vector<std::string> SimWorkspace::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace qivra::platform
