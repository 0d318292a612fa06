#include "editor/preferences/ShortcutsPrefsModel.h"

#include <cstdio>

namespace qivra::editor {

namespace {

// "%.1f" with a point in any locale.
std::string oneDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result(text);
    for (char& c : result)
        if (c == ',') c = '.';
    return result;
}

std::string resultWord(ResultAction action) {
    switch (action) {
        case ResultAction::continueNext:
            return "continue";
        case ResultAction::reportAndContinue:
            return "log and continue";
        case ResultAction::messageAndContinue:
            return "message and continue";
        case ResultAction::stop:
            return "stop";
        case ResultAction::reportAndStop:
            return "log and stop";
        case ResultAction::messageAndStop:
            return "message and stop";
        case ResultAction::askUser:
            return "ask what to do";
    }
    return "ask what to do";
}

std::string runsText(std::int64_t count) {
    return count > 1 ? "Run " + std::to_string(count) + " times" : "Run one time";
}

}  // namespace

std::string shortcutDefaultsSummary(const Preferences& prefs) {
    std::string summary = prefs.defaultShortcutUntilStopped
                              ? "Run until stopped"
                              : runsText(prefs.defaultShortcutRepeatCount);
    if (prefs.defaultShortcutPause > 0)
        summary += ", pause " + oneDecimal(prefs.defaultShortcutPause) + " s";
    return summary;
}

std::string commandRepetitionSummary(const Preferences& prefs) {
    if (prefs.defaultCommandRepeatCount <= 0) return "Run until stopped";
    return runsText(prefs.defaultCommandRepeatCount);
}

std::string commandResultSummary(const Preferences& prefs) {
    const auto results = prefs.commandResultParams();
    return "Wait " + oneDecimal(results.delay) +
           " seconds - Success: " + resultWord(results.onSuccess) +
           " - Failure: " + resultWord(results.onFailure);
}

ShortcutsPrefsModel::ShortcutsPrefsModel(PreferencesBinding prefs, platform::UserDefaults& defaults,
                                         QObject* parent)
    : PrefsPaneModel(prefs, {"copyCommandsOnDuplicate"}, {},
                     {"defaultShortcutRepeatCount", "defaultShortcutUntilStopped",
                      "defaultShortcutPause", "defaultCommandRepeatCount", "defaultCommandTimeout",
                      "defaultCommandOnSuccess", "defaultCommandOnFailure"},
                     parent),
      binding_(std::move(prefs)),
      defaults_(defaults) {}

ShortcutsPrefsModel::~ShortcutsPrefsModel() = default;

QString ShortcutsPrefsModel::shortcutSummary() const {
    return QString::fromStdString(shortcutDefaultsSummary(this->prefs()));
}

QString ShortcutsPrefsModel::commandRepetition() const {
    return QString::fromStdString(commandRepetitionSummary(this->prefs()));
}

QString ShortcutsPrefsModel::commandResult() const {
    return QString::fromStdString(commandResultSummary(this->prefs()));
}

template <class Sheet>
void ShortcutsPrefsModel::close(std::unique_ptr<Sheet>& sheet) {
    // The sheet's own button is still running: it goes on the next turn.
    if (sheet) sheet.release()->deleteLater();
    Q_EMIT sheetsChanged();
}

void ShortcutsPrefsModel::openShortcutDefaults() {
    if (repetitionSheet_) return;
    repetitionSheet_ = std::make_unique<ShortcutDefaultRepetitionSheetModel>(
        binding_, [this] { close(repetitionSheet_); });
    Q_EMIT sheetsChanged();
}

void ShortcutsPrefsModel::openCommandDefaults() {
    if (commandSheet_) return;
    commandSheet_ = std::make_unique<CommandDefaultParametersSheetModel>(
        binding_, defaults_, [this] { close(commandSheet_); });
    Q_EMIT sheetsChanged();
}

}  // namespace qivra::editor
