#include "editor/preferences/DefaultRepetitionSheets.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "editor/launchers/HotkeyFormValues.h"
#include "editor/shortcuts/RepetitionSheetModel.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

namespace {

// A pause or delay as stored: below 0, or no number, gives 0.
double nonNegative(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 ? seconds : 0.0;
}

}  // namespace

RepetitionRowsModel::RepetitionRowsModel(PreferencesBinding prefs, std::function<void()> dismiss,
                                         QObject* parent)
    : QObject(parent), prefs_(std::move(prefs)), dismiss_(std::move(dismiss)) {}

void RepetitionRowsModel::setRepeatMode(int mode) {
    if (mode != 1 && mode != 2) return;
    repeatMode_ = mode;
    Q_EMIT changed();
}

QString RepetitionRowsModel::countText() const {
    return QLocale().toString(static_cast<qlonglong>(repeatCount_));
}

QString RepetitionRowsModel::pauseText() const {
    return formatDuration(pause_);
}

void RepetitionRowsModel::commitCount(const QString& text) {
    bool read = false;
    const qlonglong count = QLocale().toLongLong(text.trimmed(), &read);
    if (read) repeatCount_ = count;
    Q_EMIT changed();
}

void RepetitionRowsModel::commitPause(const QString& text) {
    if (const auto seconds = parseDuration(text.trimmed())) pause_ = *seconds;
    Q_EMIT changed();
}

void RepetitionRowsModel::ok() {
    save();
    if (dismiss_) dismiss_();
}

void RepetitionRowsModel::cancel() {
    if (dismiss_) dismiss_();
}

ShortcutDefaultRepetitionSheetModel::ShortcutDefaultRepetitionSheetModel(
    PreferencesBinding prefs, std::function<void()> dismiss, QObject* parent)
    : RepetitionRowsModel(std::move(prefs), std::move(dismiss), parent) {
    repeatMode_ = prefs_.read().defaultShortcutUntilStopped ? 2 : 1;
    repeatCount_ = std::max<std::int64_t>(prefs_.read().defaultShortcutRepeatCount, 1);
    pause_ = prefs_.read().defaultShortcutPause;
}

void ShortcutDefaultRepetitionSheetModel::save() {
    prefs_.edit([&](Preferences& p) { p.defaultShortcutUntilStopped = repeatMode_ == 2; });
    prefs_.edit([&](Preferences& p) {
        p.defaultShortcutRepeatCount = std::max<std::int64_t>(repeatCount_, 1);
    });
    prefs_.edit([&](Preferences& p) { p.defaultShortcutPause = nonNegative(pause_); });
}

CommandDefaultParametersSheetModel::CommandDefaultParametersSheetModel(
    PreferencesBinding prefs, platform::UserDefaults& defaults, std::function<void()> dismiss,
    QObject* parent)
    : RepetitionRowsModel(std::move(prefs), std::move(dismiss), parent), defaults_(defaults) {
    const auto stored = prefs_.read().defaultCommandRepeatCount;
    repeatMode_ = stored > 0 ? 1 : 2;
    repeatCount_ = stored > 0 ? stored : 1;
    pause_ = prefs_.read().defaultCommandPause;
    const auto results = prefs_.read().commandResultParams();
    onSuccess_ = static_cast<int>(results.onSuccess);
    onFailure_ = static_cast<int>(results.onFailure);
    maxDelay_ = results.delay;
}

QStringList CommandDefaultParametersSheetModel::resultChoices() const {
    return resultActionLabels();
}

QString CommandDefaultParametersSheetModel::maxDelayText() const {
    return formatDuration(maxDelay_);
}

void CommandDefaultParametersSheetModel::commitMaxDelay(const QString& text) {
    if (const auto seconds = parseDuration(text.trimmed())) maxDelay_ = *seconds;
    Q_EMIT changed();
}

void CommandDefaultParametersSheetModel::save() {
    prefs_.edit([&](Preferences& p) {
        p.defaultCommandRepeatCount =
            repeatMode_ == 2 ? -1 : std::max<std::int64_t>(repeatCount_, 1);
    });
    prefs_.edit([&](Preferences& p) { p.defaultCommandPause = nonNegative(pause_); });
    prefs_.edit([&](Preferences& p) { p.defaultCommandOnSuccess = std::clamp(onSuccess_, 0, 6); });
    prefs_.edit([&](Preferences& p) { p.defaultCommandOnFailure = std::clamp(onFailure_, 0, 6); });
    prefs_.edit([&](Preferences& p) { p.defaultCommandTimeout = nonNegative(maxDelay_); });
    defaults_.setValue(QVEngine::resultCodesKey, true);
}

}  // namespace qivra::editor
