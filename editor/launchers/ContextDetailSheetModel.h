#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "editor/shell/EngineBridge.h"
#include "editor/shell/Manual.h"
#include "platform/panels/FilePanels.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The name a context gets when an application is chosen for it: the
// application's name and the suffix of `type` ("Calculator running"),
// but only while `current` is empty, "New Context" or starts with "app ";
// otherwise `current` stays.
std::string contextNameAfterChoosing(const std::string& current, ContextType type,
                                     const std::string& applicationName);

// The sheet that edits one context of the store in place, found by its
// identifier: its name (each keystroke stored), the application it
// watches and its rules. Every change is written at once; OK and Cancel
// only close, and the sheet calls nothing of the engine. A context gone
// from the store while the sheet is open closes it with nothing written.
// Main thread only.
class ContextDetailSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(int contextType READ contextType NOTIFY changed)
    // The type's symbol ("globe", "app.fill", …), shown when there is no
    // application icon.
    Q_PROPERTY(QString typeSymbol READ typeSymbol NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool showsApplication READ showsApplication NOTIFY changed)
    Q_PROPERTY(QString appPath READ appPath NOTIFY changed)
    // Empty while no application is chosen.
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY changed)
    // [{label, active, selected}] in the rules' order.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY changed)
    Q_PROPERTY(int selectedRule READ selectedRule WRITE selectRule NOTIFY changed)
    Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::FilePanels& filePanels;
        std::filesystem::path applicationsFolder;
        platform::Workspace& workspace;
        // The help button opens its contexts chapter.
        const Manual& manual;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    ContextDetailSheetModel(Dependencies dependencies, EntityID contextID,
                            QObject* parent = nullptr);

    EntityID contextID() const { return contextID_; }
    bool exists() const { return current().has_value(); }
    QString header() const;
    QString name() const;
    void setName(const QString& name);
    int contextType() const;
    QString typeSymbol() const;
    QString description() const;
    bool showsApplication() const;
    QString appPath() const;
    QString appName() const;
    QString appIcon() const;
    QVariantList rules() const;
    int selectedRule() const { return selectedRule_.value_or(-1); }
    void selectRule(int index);
    bool removeEnabled() const { return selectedRule_.has_value(); }

    // The chosen application's entry becomes the path, and may rename the
    // context (contextNameAfterChoosing); a cancelled chooser changes nothing.
    Q_INVOKABLE void chooseApplication();
    // Appends an active "Exclude Key Combination" rule; the selection stays.
    Q_INVOKABLE void addRule();
    // The selected rule; a selection past the end does nothing.
    Q_INVOKABLE void removeRule();
    Q_INVOKABLE void toggleRule(int index);
    Q_INVOKABLE void ok();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openHelp();

Q_SIGNALS:
    void changed();

private:
    std::optional<Context> current() const;
    void edit(const std::function<void(Context&)>& change);
    void storeChanged();

    Dependencies deps_;
    EngineBridge bridge_;
    EntityID contextID_;
    std::optional<int> selectedRule_;
    bool closed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
