#include "editor/preferences/GeneralPrefsModel.h"

#include <QLocale>

#include "editor/preferences/LaunchAtLogin.h"
#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::editor {

GeneralPrefsModel::GeneralPrefsModel(PreferencesBinding prefs, Dependencies dependencies,
                                     QObject* parent)
    : PrefsPaneModel(std::move(prefs),
                     {"launchAtStartup", "checkForUpdates", "dontAnimateWindow", "soundEnabled",
                      "soundFeedback", "reportEachItem"},
                     {}, {"daysSaveReport"}, parent),
      d_(std::move(dependencies)) {}

void GeneralPrefsModel::mirrorSession() {
    const bool registered = d_.loginItems.status() == platform::LoginItemStatus::enabled;
    if (prefs().launchAtStartup != registered)
        edit([&](Preferences& edited) { edited.launchAtStartup = registered; });
}

void GeneralPrefsModel::appeared() {
    mirrorSession();
}

void GeneralPrefsModel::setLaunchAtStartup(bool launch) {
    edit([&](Preferences& edited) { edited.launchAtStartup = launch; });
    const auto failure = setLaunchAtLogin(d_.loginItems, launch);
    if (!failure) return;
    mirrorSession();
    d_.alerts.show({"Could Not Change Login Item",
                    "Qivra Pro could not write its autostart entry (" + *failure + ").",
                    {"OK"},
                    platform::AlertStyle::Warning});
}

void GeneralPrefsModel::commitDays(const QString& text) {
    bool read = false;
    const qlonglong days = QLocale().toLongLong(text.trimmed(), &read);
    if (!read) return;
    edit([&](Preferences& edited) { edited.daysSaveReport = days; });
    d_.engine->applyReportRetention();
}

bool GeneralPrefsModel::openEditorAtLaunch() const {
    return d_.defaults.boolValue(AppPreferenceKeys::openEditorAtLaunch);
}

void GeneralPrefsModel::setOpenEditorAtLaunch(bool open) {
    d_.defaults.setValue(AppPreferenceKeys::openEditorAtLaunch, open);
    Q_EMIT changed();
}

bool GeneralPrefsModel::showGuideSigns() const {
    return d_.defaults.boolValue(AppPreferenceKeys::showGuideSignsInEditor);
}

void GeneralPrefsModel::setShowGuideSigns(bool show) {
    d_.defaults.setValue(AppPreferenceKeys::showGuideSignsInEditor, show);
    Q_EMIT changed();
}

QString GeneralPrefsModel::daysText() const {
    return QLocale().toString(static_cast<qlonglong>(prefs().daysSaveReport));
}

}  // namespace qivra::editor
