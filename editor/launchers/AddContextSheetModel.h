#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>

#include "editor/shell/AlertModel.h"
#include "engine/QVEngine.h"
#include "platform/panels/FilePanels.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The sheet that makes a new context for the shortcut being edited: a
// name, a condition (the context type, by raw value) and, for every
// condition but "Any App Activated", the application it watches. "Add"
// takes the store's next context identifier, appends the context, gives
// the shortcut an active reference to it and saves at once; it cannot be
// pressed while the name is empty. Cancel writes nothing. Every
// presentation starts empty, on condition 0. Main thread only.
class AddContextSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(int contextType READ contextType WRITE setContextType NOTIFY changed)
    Q_PROPERTY(QString appPath READ appPath WRITE setAppPath NOTIFY changed)
    // The application row shows for every condition but the first.
    Q_PROPERTY(bool showsApplication READ showsApplication NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(QStringList conditions READ conditions CONSTANT)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        AlertModel& alerts;
        // "Browse..." opens an application chooser here, starting in
        // `applicationsFolder`.
        platform::FilePanels& filePanels;
        std::filesystem::path applicationsFolder;
        // Names the chosen application.
        const platform::Workspace& workspace;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    AddContextSheetModel(Dependencies dependencies, EntityID shortcutID, QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    int contextType() const { return contextType_; }
    void setContextType(int type);
    QString appPath() const { return appPath_; }
    void setAppPath(const QString& path);
    bool showsApplication() const { return contextType_ >= 1; }
    bool addEnabled() const { return !name_.isEmpty(); }
    static QStringList conditions();

    // The application chooser: the chosen entry's path, and its name when
    // the name is still empty. A cancelled chooser changes nothing.
    Q_INVOKABLE void chooseApplication();
    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    Dependencies deps_;
    EntityID shortcutID_;
    QString name_;
    int contextType_ = 0;
    QString appPath_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
