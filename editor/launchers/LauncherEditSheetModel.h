#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "editor/launchers/HotkeyTriggerFormModel.h"
#include "models/launchers/Launcher.h"

namespace qivra::editor {

// The sheet that edits one launcher of a shortcut. A hotkey launcher opens
// in the hotkey form, loaded from its trigger, and "Save" rebuilds the
// trigger from the form (keeping the identifier and editor rectangle);
// every other kind shows a summary and is handed back unchanged. "Save"
// calls `onSave` exactly once and closes; Cancel only closes. The sheet
// writes nothing itself. Main thread only.
class LauncherEditSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHotkey READ isHotkey CONSTANT)
    // The hotkey form; null for other kinds.
    Q_PROPERTY(HotkeyTriggerFormModel* form READ form CONSTANT)
    Q_PROPERTY(QString summaryTitle READ summaryTitle CONSTANT)
    Q_PROPERTY(QString summaryDetail READ summaryDetail CONSTANT)
    // Why the launcher never fires, for the kinds that do not.
    Q_PROPERTY(QString summaryNote READ summaryNote CONSTANT)

public:
    struct Dependencies {
        platform::RecorderKeys& recorderKeys;
        HotkeyRecordingState& recording;
        AlertModel& alerts;
        KeyCodeMap keys;
        std::function<void(const Launcher&)> onSave;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    LauncherEditSheetModel(Dependencies dependencies, Launcher launcher, QObject* parent = nullptr);

    bool isHotkey() const { return std::holds_alternative<HotkeyTrigger>(launcher_.trigger); }
    HotkeyTriggerFormModel* form() { return form_.get(); }
    const HotkeyFormValues& values() const { return values_; }
    QString summaryTitle() const;
    QString summaryDetail() const;
    QString summaryNote() const;
    // The launcher "Save" hands back.
    Launcher edited() const;

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

private:
    std::function<void(const Launcher&)> onSave_;
    std::function<void()> dismiss_;
    Launcher launcher_;
    HotkeyFormValues values_;
    std::unique_ptr<HotkeyTriggerFormModel> form_;
};

}  // namespace qivra::editor
