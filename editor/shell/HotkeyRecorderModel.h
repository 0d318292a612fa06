#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "editor/Binding.h"
#include "editor/shell/HotkeyRecordingSession.h"
#include "models/keys/KeyCodeMap.h"

namespace qivra::editor {

// The key-combination control: what its field shows, Record/Stop and Clear.
// Its only output is the caller's bindings, written on capture (key code,
// then modifiers, then hasKey when bound). Without a hasKey binding, key
// code 0 with no modifiers means nothing is recorded. Main thread only.
class HotkeyRecorderModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool hasShortcut READ hasShortcut NOTIFY changed)

public:
    struct Bindings {
        Binding<std::int64_t> keycode;
        Binding<std::uint64_t> modifiers;
        std::optional<Binding<bool>> hasKey = std::nullopt;
    };

    HotkeyRecorderModel(Bindings bindings, bool requiresModifier, KeyCodeMap keys,
                        platform::RecorderKeys& recorderKeys, HotkeyRecordingState& recording,
                        AlertModel& alerts, QObject* parent = nullptr);

    QString displayText() const;
    bool isRecording() const { return isRecording_; }
    bool hasShortcut() const;

    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void clear();
    // The control left the screen: recording ends.
    Q_INVOKABLE void disappeared();
    // The bindings changed from elsewhere: redraw.
    void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    void setRecording(bool recording);

    Bindings bindings_;
    bool requiresModifier_;
    KeyCodeMap keys_;
    HotkeyRecordingSession session_;
    bool isRecording_ = false;
};

}  // namespace qivra::editor
