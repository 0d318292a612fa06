#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>

#include "editor/launchers/LauncherAdding.h"
#include "platform/panels/FilePanels.h"

namespace qivra::editor {

// The sheet that adds an application-event launcher: the application's
// desktop entry (typed, or chosen in a chooser that starts in the
// applications folder) and the event that fires it. The path is stored as
// typed, unchecked; "Add" cannot be pressed while it is empty. Cancel
// writes nothing. Main thread only.
class AppTriggerSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appPath READ appPath WRITE setAppPath NOTIFY changed)
    // 0 launches, 1 terminates, 2 activates, 3 deactivates.
    Q_PROPERTY(int eventType READ eventType WRITE setEventType NOTIFY changed)
    Q_PROPERTY(QStringList eventNames READ eventNames CONSTANT)
    // The application's name as the sidebar shows it, and its icon name;
    // empty without a path.
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)

public:
    AppTriggerSheetModel(LauncherSheetDependencies dependencies, platform::FilePanels& filePanels,
                         std::filesystem::path applicationsFolder, EntityID shortcutID,
                         QObject* parent = nullptr);

    QString appPath() const { return appPath_; }
    void setAppPath(const QString& path);
    int eventType() const { return eventType_; }
    void setEventType(int type);
    static QStringList eventNames();
    QString appName() const;
    QString appIcon() const;
    bool addEnabled() const { return !appPath_.isEmpty(); }

    // A chosen entry replaces the path; a cancelled chooser changes nothing.
    Q_INVOKABLE void chooseApplication();
    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openHelp();

Q_SIGNALS:
    void changed();

private:
    LauncherSheetDependencies deps_;
    platform::FilePanels& filePanels_;
    std::filesystem::path applicationsFolder_;
    EntityID shortcutID_;
    QString appPath_;
    int eventType_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
