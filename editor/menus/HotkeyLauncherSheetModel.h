#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "editor/shell/AlertModel.h"
#include "editor/shell/HotkeyRecorderModel.h"
#include "engine/QVEngine.h"
#include "platform/keyboard/RecorderKeys.h"

namespace qivra::editor {

// The sheet that gives a menu or palette a keyboard launcher: one recorded
// combination (a modifier or a function key required), "Trigger on key
// release", and "Add", which is disabled while nothing is recorded. Add
// takes the store's next launcher identifier, appends the hotkey launcher,
// lets `attach` add the record's reference, and closes; a full counter
// shows the alert and changes nothing. Cancel writes nothing. Main thread
// only.
class HotkeyLauncherSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(HotkeyRecorderModel* recorder READ recorder CONSTANT)
    Q_PROPERTY(bool releaseOnly READ releaseOnly WRITE setReleaseOnly NOTIFY changed)
    // "Current: Ctrl+A (key down)"; empty while nothing is recorded.
    Q_PROPERTY(QString currentText READ currentText NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::RecorderKeys& recorderKeys;
        AlertModel& alerts;
        KeyCodeMap keys;
        // Adds the reference to the new launcher to the edited record.
        std::function<void(DataStore&, EntityID)> attach;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    explicit HotkeyLauncherSheetModel(Dependencies dependencies, QObject* parent = nullptr);

    HotkeyRecorderModel* recorder() { return &recorder_; }
    bool releaseOnly() const { return releaseOnly_; }
    void setReleaseOnly(bool on);
    QString currentText() const;
    bool addEnabled() const { return keycode_ != 0 || modifiers_ != 0; }

    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    Dependencies deps_;
    std::int64_t keycode_ = 0;
    std::uint64_t modifiers_ = 0;
    bool releaseOnly_ = false;
    HotkeyRecorderModel recorder_;
};

}  // namespace qivra::editor
