#include "editor/preferences/ZovEzivaPrefsModel.h"

#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::editor {

ZovEzivaPrefsModel::ZovEzivaPrefsModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)), agent_(d_.defaults) {
    appeared();
}

bool ZovEzivaPrefsModel::storedSwitch(std::string_view key, bool fallback) const {
    // Only a stored Boolean counts, as the application reads these keys.
    const auto stored = d_.defaults.value(key);
    return stored && stored->is_boolean() ? stored->get<bool>() : fallback;
}

void ZovEzivaPrefsModel::flip(std::string_view key, bool fallback, bool enabled) {
    if (storedSwitch(key, fallback) == enabled) return;
    d_.defaults.setValue(key, enabled);
    // After the store, so the application reads the new value.
    d_.notifications.post(AppPreferenceKeys::guidePreferenceDidChange, {{"key", std::string(key)}});
    Q_EMIT changed();
}

bool ZovEzivaPrefsModel::overlayEnabled() const {
    return storedSwitch(AppPreferenceKeys::guideOverlayEnabled, false);
}

void ZovEzivaPrefsModel::setOverlayEnabled(bool enabled) {
    flip(AppPreferenceKeys::guideOverlayEnabled, false, enabled);
}

bool ZovEzivaPrefsModel::speakUnderPointer() const {
    return storedSwitch(AppPreferenceKeys::speakUnderPointer, false);
}

void ZovEzivaPrefsModel::setSpeakUnderPointer(bool enabled) {
    flip(AppPreferenceKeys::speakUnderPointer, false, enabled);
}

bool ZovEzivaPrefsModel::explainHotkeyEnabled() const {
    return storedSwitch(AppPreferenceKeys::explainHotkeyEnabled, true);
}

void ZovEzivaPrefsModel::setExplainHotkeyEnabled(bool enabled) {
    flip(AppPreferenceKeys::explainHotkeyEnabled, true, enabled);
}

void ZovEzivaPrefsModel::setAgentEnabled(bool enabled) {
    if (agentEnabled_ == enabled) return;
    agentEnabled_ = enabled;
    agent_.setEnabled(enabled);
    Q_EMIT changed();
}

QString ZovEzivaPrefsModel::sessionNote() const {
    return sessionCopied_ ? tr("Guide session copied. You can paste it into Teach.")
                          : tr("Copies recorded guide steps so you can paste them into Teach.");
}

void ZovEzivaPrefsModel::appeared() {
    agentEnabled_ = agent_.isEnabled();
    Q_EMIT changed();
}

void ZovEzivaPrefsModel::requestSetup() {
    d_.notifications.post(AppPreferenceKeys::guideSetupRequested);
}

void ZovEzivaPrefsModel::openPermissions() {
    if (d_.openPermissions) d_.openPermissions();
}

void ZovEzivaPrefsModel::copySession() {
    if (!d_.trace.hasSteps()) {
        d_.alerts.show({.title = "No Guide Steps Yet",
                        .text = "Use Explain or Speak Under Pointer first, then copy the "
                                "recorded session.",
                        .buttons = {"OK"}});
        return;
    }
    d_.clipboard.setText(d_.trace.shortcutDraftSummary());
    sessionCopied_ = true;
    Q_EMIT changed();
}

}  // namespace qivra::editor
