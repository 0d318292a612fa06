#include "engine/LegacyAppDetector.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "platform/files/PrivateFolder.h"

namespace qivra {

namespace {

using namespace std::chrono_literals;

constexpr std::array<std::string_view, 3> legacyBundleIdentifiers{
    "com.halvane.qivra", "com.halvane.tarnik", "com.halvane.qivra.engine"};
constexpr std::array<std::string_view, 4> legacyProcessNames{"Qivra", "Qivra Engine", "Tarnik",
                                                             "Tarnik Engine"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, const std::optional<std::string>& value) {
    return value && std::find(set.begin(), set.end(), *value) != set.end();
}

const platform::ConflictWindow::Content launchConflict{
    "Quit Classic Qivra First",
    "Qivra Pro and the previous Qivra app cannot run at the same time. They would compete for "
    "the same hotkeys and cause unpredictable behavior.\n\nPlease quit Qivra (or Tarnik) from "
    "the tray, then open Qivra Pro again.",
    "Quit Qivra Pro"};

const platform::ConflictWindow::Content runningConflict{
    "Classic Qivra Is Still Running",
    "Qivra Pro cannot run hotkeys while the previous Qivra (or Tarnik) is still active.\n\nQuit "
    "the classic app from its tray menu, then choose Start Engine in Qivra Pro.",
    "OK"};

}  // namespace

LegacyAppDetector::LegacyAppDetector(platform::Workspace& workspace,
                                     platform::ConflictWindow* conflictWindow,
                                     platform::MainQueue* queue, platform::Environment environment)
    : workspace_(workspace),
      conflictWindow_(conflictWindow),
      queue_(queue),
      environment_(std::move(environment)) {}

LegacyAppDetector::~LegacyAppDetector() {
    stopModernInstanceMonitoring();
}

bool LegacyAppDetector::isRunningUnderTest() const {
    return environment_("XCTestConfigurationFilePath") || environment_("XCTestBundlePath") ||
           environment_(underTestVariable);
}

bool LegacyAppDetector::enforceSingleInstanceAtLaunch(platform::SessionBus& bus,
                                                      const std::filesystem::path& lockFile,
                                                      const std::function<void(int)>& exitProcess) {
    if (isRunningUnderTest()) return true;
    if (bus.hasOtherOwner(busName)) {
        handOff(bus);
        return false;
    }
    // A folder that cannot be made is left to the open, which then decides.
    platform::createPrivateFolders(lockFile.parent_path());
    auto lock = platform::InstanceLock::acquire(lockFile);
    if (lock.outcome() == platform::InstanceLock::Outcome::busy) {
        handOff(bus);
        return false;
    }
    // Held, or no lock to be had (a symlink, an unreadable folder): go on.
    lock_.emplace(std::move(lock));
    bus.requestName(busName);
    if (isLegacyQivraRunning()) {
        releaseInstanceLock();
        if (conflictWindow_) {
            watchForLegacyQuit();
            conflictWindow_->runModal(launchConflict);
        }
        exitProcess(0);
        return false;
    }
    return true;
}

void LegacyAppDetector::handOff(platform::SessionBus& bus) {
    // Only the bus name's owner is this application: the lock holder that
    // owns no name yet is not raised, and nothing is posted.
    if (!bus.hasOtherOwner(busName)) return;
    bus.emitSignal(busPath, handoffInterface, handoffMember);
}

void LegacyAppDetector::releaseInstanceLock() {
    if (lock_) lock_->release();
}

void LegacyAppDetector::startModernInstanceMonitoring(platform::SessionBus& bus) {
    if (isRunningUnderTest() || launchWatch_) return;
    launchWatch_ =
        workspace_.addApplicationObserver([this, &bus](const platform::ApplicationEvent& event) {
            if (event.kind == platform::ApplicationEvent::Kind::Launched)
                handleApplicationLaunch(event.application, bus);
        });
}

void LegacyAppDetector::stopModernInstanceMonitoring() {
    if (!launchWatch_) return;
    workspace_.removeApplicationObserver(*launchWatch_);
    launchWatch_.reset();
}

void LegacyAppDetector::handleApplicationLaunch(const platform::RunningApplication& application,
                                                platform::SessionBus& bus) {
    const auto self = static_cast<std::int32_t>(::getpid());
    if (application.pid == self) return;
    const auto own = workspace_.ownBundleIdentifier();
    if (!own || application.bundleIdentifier != own) return;
    // An ordinary request: the copy may end as it likes.
    workspace_.requestQuit(application.pid);
    workspace_.activate(self);
    // This copy hears its own hand-off too, and brings its editor forward.
    bus.emitSignal(busPath, handoffInterface, handoffMember);
}

bool LegacyAppDetector::isLegacyQivraRunning() const {
    const auto own = workspace_.ownBundleIdentifier();
    const auto self = static_cast<std::int32_t>(::getpid());
    std::vector<std::int32_t> ours{self};
    for (const auto& application : workspace_.runningApplications()) {
        if (application.pid == self || application.terminated) continue;
        if (application.bundleIdentifier) {
            if (own && *application.bundleIdentifier == *own) {
                ours.push_back(application.pid);
                continue;
            }
            if (contains(legacyBundleIdentifiers, application.bundleIdentifier)) return true;
        }
        if (contains(legacyProcessNames, application.localizedName)) return true;
    }
    // Engines without a window are processes only.
    for (const auto& process : workspace_.userProcesses()) {
        if (std::find(ours.begin(), ours.end(), process.pid) == ours.end() &&
            contains(legacyProcessNames, process.name))
            return true;
    }
    return false;
}

void LegacyAppDetector::showConflictAlertIfNeeded() {
    if (!conflictWindow_ || !queue_ || !isLegacyQivraRunning()) return;
    queue_->post([this] { showConflictWindow(); });
}

void LegacyAppDetector::showConflictWindow() {
    if (conflictWindow_->isVisible()) {
        conflictWindow_->raise();
        return;
    }
    watchForLegacyQuit();
    conflictWindow_->show(runningConflict, [this] {
        if (legacyWatch_) legacyWatch_->cancel();
    });
}

void LegacyAppDetector::watchForLegacyQuit() {
    if (!queue_) return;
    legacyWatch_.emplace(*queue_);
    legacyWatch_->startRepeating(1s, [this] {
        if (isLegacyQivraRunning()) return;
        legacyWatch_->cancel();
        conflictWindow_->dismiss();
    });
}

}  // namespace qivra
