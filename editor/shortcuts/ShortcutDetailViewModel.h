#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "editor/action-editors/FormRules.h"
#include "editor/launchers/AddContextSheetModel.h"
#include "editor/launchers/AppTriggerSheetModel.h"
#include "editor/launchers/DateTimeTriggerSheetModel.h"
#include "editor/launchers/HotkeyTriggerSheetModel.h"
#include "editor/launchers/LauncherEditSheetModel.h"
#include "editor/launchers/USBTriggerSheetModel.h"
#include "editor/shell/EditingSheet.h"
#include "editor/shell/EngineBridge.h"
#include "editor/shell/Manual.h"
#include "editor/shortcuts/ActionEditorSheetModel.h"
#include "editor/shortcuts/RepetitionSheetModel.h"
#include "engine/EditorDeepLink.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The editor of one shortcut: its name and switch, its commands (added,
// removed, reordered, switched, configured and repeated through sheets),
// its launchers and contexts (references added and removed), and the
// guide card of the create-launch-shortcut guide. While it shows a
// shortcut the engine knows it as the edited one. References whose record
// is gone show marked and can be removed. Main thread only.
class ShortcutDetailViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 shortcutID READ shortcutIDValue NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    // [{name, detail, active, missing}] in the shortcut's order.
    Q_PROPERTY(QVariantList commands READ commands NOTIFY changed)
    Q_PROPERTY(int selectedCommand READ selectedCommand WRITE selectCommand NOTIFY changed)
    // [{name, active, missing}].
    Q_PROPERTY(QVariantList launchers READ launchers NOTIFY changed)
    Q_PROPERTY(QVariantList contexts READ contexts NOTIFY changed)
    Q_PROPERTY(QStringList launcherMenuItems READ launcherMenuItems CONSTANT)
    // The guide card: shown while the guide builds this shortcut.
    Q_PROPERTY(bool guideVisible READ guideVisible NOTIFY changed)
    // The step's badge (GuideBadge's map), its detail, and the control the
    // step points at (an EditorGuideTarget's raw value; "" without a guide).
    Q_PROPERTY(QVariantMap guideBadge READ guideBadge NOTIFY changed)
    Q_PROPERTY(QString guideDetail READ guideDetail NOTIFY changed)
    Q_PROPERTY(QString guideTarget READ guideTarget NOTIFY changed)
    // The detail sheets: the item is {kind, title}; kind is "command",
    // "addCommand", "repetition", "hotkey", "date", "application", "usb",
    // "editLauncher" or "addContext".
    Q_PROPERTY(SheetPresentation* sheet READ sheet CONSTANT)
    Q_PROPERTY(QObject* commandSheet READ commandSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* repetitionSheet READ repetitionSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* hotkeySheet READ hotkeySheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* addContextSheet READ addContextSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* dateSheet READ dateSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* appSheet READ appSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* usbSheet READ usbSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* launcherEditSheet READ launcherEditSheet NOTIFY sheetsChanged)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::NotificationCenter& notifications;
        platform::EventLoop& loop;
        EditorDeepLinkCenter& links;
        AlertModel& alerts;
        platform::RecorderKeys& recorderKeys;
        KeyCodeMap keys;
        // Where a sheet grows from.
        std::function<QPointF()> pointerPosition;
        // The add-context sheet's application chooser.
        platform::FilePanels& filePanels;
        std::filesystem::path applicationsFolder;
        platform::Workspace& workspace;
        // What the launcher sheets' help opens.
        const Manual& manual;
        // What the command sheet's forms read.
        FormSeams forms = {};
    };

    explicit ShortcutDetailViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~ShortcutDetailViewModel() override;

    // The shortcut shown; none clears the view.
    void show(std::optional<EntityID> shortcutID);
    std::optional<EntityID> shortcutID() const { return shortcutID_; }
    qint64 shortcutIDValue() const { return shortcutID_ ? shortcutID_->rawValue : -1; }
    bool exists() const;
    QString name() const;
    void setName(const QString& name);
    bool active() const;
    void setActive(bool active);
    QVariantList commands() const;
    int selectedCommand() const { return selectedCommand_; }
    void selectCommand(int index);
    QVariantList launchers() const;
    QVariantList contexts() const;
    // The Add Command sheet's kinds, grouped, whose name or help holds
    // `search` (all for none): [{title, symbol, kinds: [{kind, title,
    // symbol, help, refusal}]}]; `kind` is what addCommand takes.
    Q_INVOKABLE QVariantList commandGroups(const QString& search = {}) const;
    QStringList launcherMenuItems() const;
    bool guideVisible() const;
    QVariantMap guideBadge() const;
    QString guideDetail() const;
    QString guideTarget() const;
    SheetPresentation* sheet() { return &sheet_; }
    QObject* commandSheet() const { return commandSheet_.get(); }
    QObject* repetitionSheet() const { return repetitionSheet_.get(); }
    QObject* hotkeySheet() const { return hotkeySheet_.get(); }
    QObject* addContextSheet() const { return addContextSheet_.get(); }
    QObject* dateSheet() const { return dateSheet_.get(); }
    QObject* appSheet() const { return appSheet_.get(); }
    QObject* usbSheet() const { return usbSheet_.get(); }
    QObject* launcherEditSheet() const { return launcherEditSheet_.get(); }
    DateTimeTriggerSheetModel* dateSheetModel() const { return dateSheet_.get(); }
    AppTriggerSheetModel* appSheetModel() const { return appSheet_.get(); }
    USBTriggerSheetModel* usbSheetModel() const { return usbSheet_.get(); }
    LauncherEditSheetModel* launcherEditSheetModel() const { return launcherEditSheet_.get(); }
    AddContextSheetModel* addContextSheetModel() const { return addContextSheet_.get(); }
    HotkeyTriggerSheetModel* hotkeySheetModel() const { return hotkeySheet_.get(); }
    ActionEditorSheetModel* commandSheetModel() const { return commandSheet_.get(); }
    RepetitionSheetModel* repetitionSheetModel() const { return repetitionSheet_.get(); }

    // Commands.
    Q_INVOKABLE void showAddCommand();
    Q_INVOKABLE void addCommand(int kind);
    Q_INVOKABLE void editCommand(int index);
    Q_INVOKABLE void removeCommand(int index);
    Q_INVOKABLE void moveCommand(int index, int by);
    Q_INVOKABLE void setCommandActive(int index, bool active);
    Q_INVOKABLE void editRepetition(int index);
    // Launchers: the menu's item, then the sheet it opens.
    Q_INVOKABLE void addLauncher(int item);
    Q_INVOKABLE void editLauncher(int index);
    Q_INVOKABLE void removeLauncher(int index);
    // The launcher edit sheet's save: the first launcher with its
    // identifier becomes `launcher` (none changes when none has it); the
    // store is noted as edited either way.
    void saveLauncher(const Launcher& launcher);
    // Contexts: the add-context sheet.
    Q_INVOKABLE void addContext();
    Q_INVOKABLE void removeContext(int index);
    Q_INVOKABLE void saveAndActivate();

Q_SIGNALS:
    void changed();
    void sheetsChanged();
    // The name field should take the focus.
    void focusNameRequested();

private:
    std::optional<Shortcut> current() const;
    void editShortcut(const std::function<void(Shortcut&)>& edit);
    void present(const QString& kind, const QString& title = {});
    LauncherSheetDependencies launcherSheetDependencies();
    void sheetChanged();
    void reloadGuide();

    Dependencies deps_;
    EngineBridge bridge_;
    SheetPresentation sheet_;
    std::optional<EntityID> shortcutID_;
    int selectedCommand_ = -1;
    std::optional<EditorGuideState> guide_;
    bool sheetWasOpen_ = false;
    std::unique_ptr<ActionEditorSheetModel> commandSheet_;
    std::unique_ptr<RepetitionSheetModel> repetitionSheet_;
    std::unique_ptr<HotkeyTriggerSheetModel> hotkeySheet_;
    std::unique_ptr<AddContextSheetModel> addContextSheet_;
    std::unique_ptr<DateTimeTriggerSheetModel> dateSheet_;
    std::unique_ptr<AppTriggerSheetModel> appSheet_;
    std::unique_ptr<USBTriggerSheetModel> usbSheet_;
    std::unique_ptr<LauncherEditSheetModel> launcherEditSheet_;
    platform::NotificationCenter::Registration guideObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
