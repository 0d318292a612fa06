#include "editor/launchers/AppTriggerSheetModel.h"

#include "editor/action-editors/BrowseRows.h"
#include "editor/shell/SidebarRows.h"

namespace qivra::editor {

AppTriggerSheetModel::AppTriggerSheetModel(LauncherSheetDependencies dependencies,
                                           platform::FilePanels& filePanels,
                                           std::filesystem::path applicationsFolder,
                                           EntityID shortcutID, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      filePanels_(filePanels),
      applicationsFolder_(std::move(applicationsFolder)),
      shortcutID_(shortcutID) {}

QStringList AppTriggerSheetModel::eventNames() {
    return {"Launches", "Terminates (quits)", "Activates (brought to front)",
            "Deactivates (sent to background)"};
}

void AppTriggerSheetModel::setAppPath(const QString& path) {
    if (path == appPath_) return;
    appPath_ = path;
    Q_EMIT changed();
}

void AppTriggerSheetModel::setEventType(int type) {
    if (type < 0 || type >= eventNames().size() || type == eventType_) return;
    eventType_ = type;
    Q_EMIT changed();
}

QString AppTriggerSheetModel::appName() const {
    return QString::fromStdString(applicationName(appPath_.toStdString(), deps_.workspace));
}

QString AppTriggerSheetModel::appIcon() const {
    if (appPath_.isEmpty()) return {};
    return QString::fromStdString(deps_.workspace.iconName(appPath_.toStdString()).value_or(""));
}

void AppTriggerSheetModel::chooseApplication() {
    // The sheet may close while the chooser is open.
    editor::chooseApplication(filePanels_, applicationsFolder_,
                              [this, alive = std::weak_ptr(alive_)](const std::string& path) {
                                  if (!alive.expired()) setAppPath(QString::fromStdString(path));
                              });
}

void AppTriggerSheetModel::add() {
    if (!addEnabled()) return;
    const AppTrigger trigger{.eventType = static_cast<AppEventType>(eventType_),
                             .applicationPath = appPath_.toStdString()};
    if (addLauncher(*deps_.engine, deps_.alerts, shortcutID_, trigger) && deps_.dismiss)
        deps_.dismiss();
}

void AppTriggerSheetModel::cancel() {
    if (deps_.dismiss) deps_.dismiss();
}

void AppTriggerSheetModel::openHelp() {
    deps_.manual.open(ManualSection::launchers);
}

}  // namespace qivra::editor
