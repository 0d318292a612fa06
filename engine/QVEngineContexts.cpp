#include <algorithm>

#include "engine/QVEngine.h"
#include "models/contexts/AppIdentity.h"

namespace qivra {

void QVEngine::installProcessMonitorCallbacks() {
    std::weak_ptr<QVEngine> weak = weak_from_this();
    processMonitor_.onFrontAppChanged = [weak](
                                            const std::optional<ProcessMonitor::AppInfo>& previous,
                                            const ProcessMonitor::AppInfo& current) {
        if (auto engine = weak.lock()) engine->handleFrontAppChanged(previous, current);
    };
    processMonitor_.onAppLaunched = [weak](const ProcessMonitor::AppInfo& app) {
        if (auto engine = weak.lock()) engine->fireApplicationLaunchers(AppEventType::launch, app);
    };
    processMonitor_.onAppTerminated = [weak](const ProcessMonitor::AppInfo& app) {
        if (auto engine = weak.lock())
            engine->fireApplicationLaunchers(AppEventType::terminate, app);
    };
}

bool QVEngine::isOwnApplication(const std::optional<std::string>& bundleID) const {
    return bundleID == d_.workspace.ownBundleIdentifier();
}

void QVEngine::handleFrontAppChanged(const std::optional<ProcessMonitor::AppInfo>& previous,
                                     const ProcessMonitor::AppInfo& current) {
    frontApp.set(current);
    // Typing keeps going to the application the user came from, or nowhere
    // when that one had no identity.
    if (isOwnApplication(current.bundleIdentifier) && previous &&
        !isOwnApplication(previous->bundleIdentifier))
        typingTarget_.setLastUserAppBundleID(previous->bundleIdentifier);
    noteUserAppActivated(current.bundleIdentifier);
    refreshContexts();
    fireApplicationLaunchers(AppEventType::activate, current);
    if (previous) fireApplicationLaunchers(AppEventType::deactivate, *previous);
}

void QVEngine::fireApplicationLaunchers(AppEventType event, const ProcessMonitor::AppInfo& app) {
    const std::optional<std::string> path =
        app.bundleURL ? std::optional(app.bundleURL->string()) : std::nullopt;
    std::vector<EntityID> selected;
    for (const auto& launcher : dataStore->launchers) {
        const auto* trigger = std::get_if<AppTrigger>(&launcher.trigger);
        if (trigger && trigger->eventType == event &&
            AppIdentity::sameApp(trigger->applicationPath, path))
            selected.push_back(launcher.id);
    }
    for (EntityID launcher : selected)
        fireShortcutsForLauncher(launcher);
}

void QVEngine::noteUserAppActivated(const std::optional<std::string>& bundleID) {
    const bool identified = bundleID && !bundleID->empty();
    // Without an identifier of its own, the product compares the empty text.
    if (identified && *bundleID == d_.workspace.ownBundleIdentifier().value_or("")) return;
    // An application without identity is where the user went all the same:
    // typing never goes back to the one before it.
    typingTarget_.setLastUserAppBundleID(identified ? bundleID : std::nullopt);
    if (!identified) return;
    d_.loop.post(weakly([id = *bundleID](QVEngine& engine) { engine.pushRecentApp(id); }));
}

void QVEngine::pushRecentApp(const std::string& bundleID) {
    std::vector<std::string> recent = *recentAppBundleIDs;
    std::erase(recent, bundleID);
    recent.insert(recent.begin(), bundleID);
    if (recent.size() > maxRecentApps) recent.resize(maxRecentApps);
    recentAppBundleIDs.set(std::move(recent));
}

void QVEngine::applyContextChange(const std::set<EntityID>& activeContextIDs) {
    if (paletteManager_)
        paletteManager_->applyContextChanges(dataStore->palettes, activeContextIDs);
    if (onMenuContextsChanged) onMenuContextsChanged(activeContextIDs);
}

std::optional<std::string> QVEngine::effectiveFrontBundlePath() {
    const auto& front = *frontApp;
    // An application without a bundle is in front all the same: contexts of
    // the one before it no longer hold.
    if (front && !isOwnApplication(front->bundleIdentifier))
        lastUserFrontBundlePath_ =
            front->bundleURL ? std::optional(front->bundleURL->string()) : std::nullopt;
    return lastUserFrontBundlePath_;
}

void QVEngine::refreshContexts() {
    const std::optional<std::string> front = effectiveFrontBundlePath();
    // One listing of the running applications serves every context.
    std::optional<std::vector<platform::RunningApplication>> running;
    const auto isRunningApp = [&](const std::string& path) {
        if (!running) running = processMonitor_.listing();
        return ProcessMonitor::isAppRunning(path, *running);
    };

    std::set<EntityID> active;
    std::vector<Context> activeContexts;
    for (const auto& context : dataStore->contexts) {
        const bool hasPath = context.applicationPath && !context.applicationPath->empty();
        const std::string path = hasPath ? *context.applicationPath : std::string();
        bool isActive = false;
        switch (context.contextType) {
            case ContextType::anyAppActivated:
                isActive = true;
                break;
            case ContextType::appActivated:
                isActive = front && (!hasPath || AppIdentity::sameApp(path, front));
                break;
            case ContextType::appDeactivated:
                isActive = !front || (hasPath && !AppIdentity::sameApp(path, front));
                break;
            case ContextType::appRunning:
                isActive = hasPath && isRunningApp(path);
                break;
            case ContextType::appNotRunning:
                isActive = hasPath && !isRunningApp(path);
                break;
        }
        if (!isActive) continue;
        active.insert(context.id);
        activeContexts.push_back(context);
    }

    std::set<EntityID> newlyActive;
    std::set_difference(active.begin(), active.end(), previouslyActiveContextIDs_.begin(),
                        previouslyActiveContextIDs_.end(),
                        std::inserter(newlyActive, newlyActive.end()));
    previouslyActiveContextIDs_ = active;
    activeContextIDs_ = active;
    // The next key event already sees the new policy.
    hotkeyMatcher_.setContextPolicy(ContextHotkeyPolicy::compute(activeContexts));
    d_.loop.post(weakly([active](QVEngine& engine) { engine.applyContextChange(active); }));
    if (!newlyActive.empty()) fireContextLaunchers(newlyActive);
}

void QVEngine::startPaletteManager() {
    paletteManager_.reset();
    if (!d_.palettes) return;
    std::weak_ptr<QVEngine> weak = weak_from_this();
    paletteManager_ = std::make_shared<PaletteManager>(
        *d_.palettes, d_.loop,
        PaletteManager::Engine{[weak]() -> std::shared_ptr<const DataStore> {
                                   auto engine = weak.lock();
                                   return engine ? engine->dataStoreSnapshot() : nullptr;
                               },
                               [weak](EntityID shortcut) {
                                   if (auto engine = weak.lock()) engine->runShortcut(shortcut);
                               },
                               [weak](EntityID action) {
                                   if (auto engine = weak.lock()) engine->runAction(action);
                               }});
    paletteManager_->pruneStalePanels(dataStore->palettes);
    paletteManager_->applyContextChanges(dataStore->palettes, activeContextIDs_);
}

}  // namespace qivra
