#include "engine/QVEngine.h"
#include "models/menus/MenuActivation.h"

namespace qivra {

namespace {

std::string text(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void QVEngine::fireShortcutsForLauncher(EntityID launcher) {
    // The executor gets copies, so runs never see later edits of the store.
    const auto store = dataStoreSnapshot();
    d_.debugLog.write("fireShortcutsForLauncher: launcher=" + launcher.description() +
                      ", total shortcuts=" + std::to_string(store->shortcuts.size()));
    d_.loop.post([weak = weak_from_this(), launcher] {
        if (auto engine = weak.lock()) engine->showLauncherTargets(launcher);
    });

    std::vector<const Shortcut*> eligible;
    for (const auto& shortcut : store->shortcuts)
        if (isShortcutEligible(shortcut, launcher)) eligible.push_back(&shortcut);
    d_.debugLog.write("eligible shortcuts: " + std::to_string(eligible.size()));

    for (const Shortcut* shortcut : eligible) {
        d_.debugLog.write("  executing: '" + shortcut->name +
                          "' (active=" + text(shortcut->isActive) +
                          ", actions=" + std::to_string(shortcut->actions.size()) + ")");
        appendLog(shortcut->name, "Triggered", false, true);
        // The run's worker is woken before the sound's: on a busy processor
        // the first to wake is the first to run.
        executor().execute(*shortcut, store->actions);
        playRunFeedbackSound();
    }
}

bool QVEngine::isShortcutEligible(const Shortcut& shortcut, EntityID launcherID) {
    if (!referencesLauncher(shortcut.launchers, launcherID)) return false;
    const std::string quoted = "  shortcut '" + shortcut.name + "'";
    if (!shortcut.isActive) {
        d_.debugLog.write(quoted + " — SKIPPED (not active)");
        appendLog(shortcut.name, "Skipped — shortcut is inactive", false, false);
        return false;
    }
    if (shortcut.contexts.empty()) {
        d_.debugLog.write(quoted + " — eligible (no context restrictions)");
        return true;
    }

    std::string references;
    for (const auto& reference : shortcut.contexts)
        references += (references.empty() ? "\"" : ", \"") + std::string("id=") +
                      reference.contextID.description() + " active=" + text(reference.isActive) +
                      "\"";
    d_.debugLog.write(quoted + " has " + std::to_string(shortcut.contexts.size()) + " contexts: [" +
                      references + "]");
    std::string active;
    for (EntityID context : activeContextIDs_)
        active += (active.empty() ? "" : ", ") + context.description();
    d_.debugLog.write("  activeContextIDs: [" + active + "]");

    // Switched-off references still restrict: with all of them off, never.
    const bool eligible = contextsAllow(shortcut.contexts, activeContextSet());
    if (!eligible) {
        for (const auto& reference : shortcut.contexts)
            d_.debugLog.write(
                "    ctx " + reference.contextID.description() +
                ": refActive=" + text(reference.isActive) +
                " exists=" + text(dataStore->context(reference.contextID).has_value()) +
                " engineActive=" + text(activeContextIDs_.contains(reference.contextID)));
        appendLog(shortcut.name, "Skipped — required context is not active", false, false);
    }
    d_.debugLog.write("  context check result: " + text(eligible));
    return eligible;
}

void QVEngine::showLauncherTargets(EntityID launcherID) {
    if (paletteManager_)
        paletteManager_->toggleForLauncher(launcherID, dataStore->palettes, activeContextIDs_);
    const auto menus =
        MenuActivation::menusTriggered(launcherID, dataStore->menus, activeContextSet());
    if (menus.empty() || !onShowMenus) return;
    std::vector<EntityID> ids;
    for (const auto& menu : menus)
        ids.push_back(menu.id);
    onShowMenus(ids);
}

void QVEngine::fireContextLaunchers(const std::set<EntityID>& newlyActiveContextIDs) {
    std::vector<EntityID> launchers;
    for (const auto& launcher : dataStore->launchers) {
        const auto* mode = std::get_if<ContextTriggerMode>(&launcher.trigger);
        if (mode && (*mode == ContextTriggerMode::specific || !newlyActiveContextIDs.empty()))
            launchers.push_back(launcher.id);
    }
    for (EntityID launcher : launchers)
        fireShortcutsForLauncher(launcher);
}

}  // namespace qivra
