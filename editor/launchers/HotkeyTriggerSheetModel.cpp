#include "editor/launchers/HotkeyTriggerSheetModel.h"

#include <algorithm>

#include "editor/coach-views/GuideBadge.h"
#include "editor/launchers/HotkeyGuide.h"
#include "editor/launchers/LauncherAdding.h"
#include "editor/shell/EditorNotifications.h"

namespace qivra::editor {

HotkeyTriggerSheetModel::HotkeyTriggerSheetModel(Dependencies dependencies, EntityID shortcutID,
                                                 QObject* parent)
    : QObject(parent),
      engine_(std::move(dependencies.engine)),
      alerts_(dependencies.alerts),
      keys_(dependencies.keys),
      links_(dependencies.links),
      manual_(dependencies.manual),
      dismiss_(std::move(dependencies.dismiss)),
      shortcutID_(shortcutID),
      guide_(links_.activeGuide()),
      form_(HotkeyTriggerFormModel::bind(values_), dependencies.keys, dependencies.recorderKeys,
            engine_->hotkeyRecording(), dependencies.alerts) {
    connect(&form_, &HotkeyTriggerFormModel::changed, this, &HotkeyTriggerSheetModel::update);
    guideObserver_ = dependencies.notifications.observe(
        std::string(EditorNotifications::editorGuideUpdated), [this](const platform::UserInfo&) {
            guide_ = links_.activeGuide();
            update();
        });
    form_.setRecorderSpotlight(spotlight());
}

void HotkeyTriggerSheetModel::update() {
    form_.setRecorderSpotlight(spotlight());
    Q_EMIT changed();
}

std::optional<EditorGuideState> HotkeyTriggerSheetModel::guideForShortcut() const {
    return guide_ && guide_->shortcutID == shortcutID_ ? guide_ : std::nullopt;
}

std::optional<EditorGuideProgress> HotkeyTriggerSheetModel::guideProgress() const {
    if (!guideVisible()) return std::nullopt;
    const auto shortcut = engine_->dataStore->shortcut(shortcutID_);
    return EditorGuideState::progress(shortcut && !shortcut->launchers.empty(), true,
                                      values_.hasFirstStroke());
}

std::optional<std::string> HotkeyTriggerSheetModel::shownHotkey() const {
    const auto guide = guideForShortcut();
    if (!guide || !guide->recommendedHotkey) return std::nullopt;
    // Keys show as the desktop writes them, whichever form the guide holds.
    const auto stroke = keys_.parse(*guide->recommendedHotkey);
    return stroke ? keys_.displayString(stroke->keycode, stroke->modifiers)
                  : *guide->recommendedHotkey;
}

QVariantMap HotkeyTriggerSheetModel::guideBadge() const {
    const auto progress = guideProgress();
    return progress ? GuideBadge::of(*progress).toVariantMap() : QVariantMap();
}

QString HotkeyTriggerSheetModel::guideRouteTitle() const {
    const auto progress = guideProgress();
    return progress ? QString::fromStdString(guideRoute(progress->target, shownHotkey()).title)
                    : QString();
}

QStringList HotkeyTriggerSheetModel::guideRouteSegments() const {
    const auto progress = guideProgress();
    QStringList segments;
    if (progress)
        for (const auto& segment : guideRoute(progress->target, shownHotkey()).segments)
            segments.append(QString::fromStdString(segment));
    return segments;
}

QString HotkeyTriggerSheetModel::guideRoutePrompt() const {
    const auto progress = guideProgress();
    return progress ? QString::fromStdString(guideRoute(progress->target, shownHotkey()).prompt)
                    : QString();
}

QString HotkeyTriggerSheetModel::guideHeadline() const {
    const auto guide = guideForShortcut();
    return guide ? QString::fromStdString("Choose the hotkey for Launch " + guide->appName + ".")
                 : QString();
}

QString HotkeyTriggerSheetModel::guideText() const {
    if (!guideVisible()) return {};
    return values_.hasFirstStroke()
               ? QStringLiteral(
                     "The hotkey is recorded. Add it when it looks right and the "
                     "guide will move to the final activation step.")
               : QStringLiteral(
                     "Record the keys you want to use. The coach can suggest one, but "
                     "you can choose your own if it feels more natural.");
}

QString HotkeyTriggerSheetModel::recommendedHotkey() const {
    const auto shown = shownHotkey();
    return shown ? QString::fromStdString(*shown) : QString();
}

bool HotkeyTriggerSheetModel::recommendationUsable() const {
    const auto guide = guideForShortcut();
    return guide && guide->recommendedHotkey && keys_.parse(*guide->recommendedHotkey);
}

QString HotkeyTriggerSheetModel::mnemonicHintText() const {
    const auto guide = guideForShortcut();
    if (!guide || !guide->recommendedHotkey || guide->recommendedHotkey->empty()) return {};
    const auto hint = mnemonicHint(guide->appName, *guide->recommendedHotkey);
    return hint ? QString::fromStdString(*hint) : QString();
}

void HotkeyTriggerSheetModel::applyRecommendation() {
    const auto guide = guideForShortcut();
    if (!guide || !guide->recommendedHotkey) return;
    const auto stroke = keys_.parse(*guide->recommendedHotkey);
    if (!stroke) return;
    values_.keycode = stroke->keycode;
    values_.modifiers = stroke->modifiers;
    form_.refresh();
}

QString HotkeyTriggerSheetModel::conflictText() const {
    if (!addEnabled() || !engine_->dataStore->preferences->hotkeyConflictAlert) return {};
    const DataStore& store = *engine_->dataStore;
    std::string names;
    for (const auto& shortcut : store.shortcuts) {
        if (shortcut.id == shortcutID_) continue;
        const bool taken = std::any_of(
            shortcut.launchers.begin(), shortcut.launchers.end(), [&](const auto& reference) {
                const auto launcher = store.launcher(reference.launcherID);
                const auto* hotkey =
                    launcher ? std::get_if<HotkeyTrigger>(&launcher->trigger) : nullptr;
                return hotkey && !hotkey->isSequence() && hotkey->keycode == values_.keycode &&
                       hotkey->modifiers == values_.modifiers;
            });
        if (!taken) continue;
        if (!names.empty()) names += ", ";
        names += "\u201c" + shortcut.name + "\u201d";
    }
    if (names.empty()) return {};
    return QString::fromStdString(keys_.displayString(values_.keycode, values_.modifiers) +
                                  " also starts " + names + ".");
}

void HotkeyTriggerSheetModel::add() {
    if (!addEnabled()) return;
    if (!addLauncher(*engine_, alerts_, shortcutID_, values_.trigger())) return;
    form_.disappeared();
    if (dismiss_) dismiss_();
}

void HotkeyTriggerSheetModel::cancel() {
    form_.disappeared();
    if (dismiss_) dismiss_();
}

void HotkeyTriggerSheetModel::openHelp() {
    manual_.open(ManualSection::launchers);
}

}  // namespace qivra::editor
