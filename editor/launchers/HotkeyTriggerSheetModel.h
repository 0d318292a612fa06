#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "editor/shell/HotkeyRecorderModel.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

// The sheet that adds a keyboard launcher to a shortcut: one recorder with
// a modifier required; "Add" builds a single-stroke hotkey (no sequence,
// hold or repeat), takes the store's next launcher identifier, links the
// launcher to the shortcut and saves at once. Cancel writes nothing. While
// the `hotkeyConflictAlert` preference is on, a recorded chord that already
// starts other shortcuts is named under the recorder ("Ctrl+Alt+H also
// starts “Say Hello”."); the user may add it all the same. Main thread only.
class HotkeyTriggerSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(HotkeyRecorderModel* recorder READ recorder CONSTANT)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(QString conflictText READ conflictText NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::RecorderKeys& recorderKeys;
        AlertModel& alerts;
        KeyCodeMap keys;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    HotkeyTriggerSheetModel(Dependencies dependencies, EntityID shortcutID,
                            QObject* parent = nullptr);

    HotkeyRecorderModel* recorder() { return &recorder_; }
    bool addEnabled() const { return keycode_ != 0 || modifiers_ != 0; }
    // The line under the recorder; empty when the chord is free.
    QString conflictText() const;

    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<QVEngine> engine_;
    AlertModel& alerts_;
    std::function<void()> dismiss_;
    EntityID shortcutID_;
    KeyCodeMap keys_;
    std::int64_t keycode_ = 0;
    std::uint64_t modifiers_ = 0;
    HotkeyRecorderModel recorder_;
};

}  // namespace qivra::editor
