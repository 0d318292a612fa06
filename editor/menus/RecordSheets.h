#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "editor/action-editors/FormRules.h"
#include "editor/menus/HotkeyLauncherSheetModel.h"
#include "editor/shell/EditingSheet.h"
#include "editor/shortcuts/ActionEditorSheetModel.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// The one sheet at a time of the menu and palette editors: a command's
// editor (kind "edit", key "edit-N"), or the hotkey launcher sheet (kind
// and key "config-hotkey"). A command that is gone opens the sheet too,
// which then says "Action not found." and closes. The models go on the
// turn after the sheet closes, since it may close from its own button.
// Main thread only.
class RecordSheets final : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::EventLoop& loop;
        AlertModel& alerts;
        platform::RecorderKeys& recorderKeys;
        KeyCodeMap keys;
        // Where a sheet grows from.
        std::function<QPointF()> pointerPosition;
        // What the command sheet's forms read.
        FormSeams forms = {};
    };

    explicit RecordSheets(Dependencies dependencies, QObject* parent = nullptr);
    ~RecordSheets() override;

    SheetPresentation* sheet() { return &sheet_; }
    void editCommand(EntityID actionID);
    // `attach` adds the reference to the new launcher to the edited record.
    void addHotkey(std::function<void(DataStore&, EntityID)> attach);
    void close() { sheet_.dismiss(); }

    QString key() const;
    // While "edit-N" shows a command that is gone.
    bool commandMissing() const;
    ActionEditorSheetModel* commandSheet() const { return commandSheet_.get(); }
    HotkeyLauncherSheetModel* hotkeySheet() const { return hotkeySheet_.get(); }

Q_SIGNALS:
    void changed();

private:
    void present(const QString& kind, const QString& key);
    void sheetChanged();

    Dependencies deps_;
    SheetPresentation sheet_;
    std::optional<EntityID> editedAction_;
    bool wasOpen_ = false;
    std::unique_ptr<ActionEditorSheetModel> commandSheet_;
    std::unique_ptr<HotkeyLauncherSheetModel> hotkeySheet_;
};

}  // namespace qivra::editor
