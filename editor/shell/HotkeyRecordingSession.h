#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "editor/shell/AlertModel.h"
#include "models/keys/HotkeyRecordingState.h"
#include "platform/keyboard/RecorderKeys.h"

namespace qivra::editor {

// One recorder's capture of a key combination. While it records it holds
// one claim on the engine's HotkeyRecordingState (so the engine matches no hotkey and
// the tap hands the keys to our window) and watches the application's key
// events through an event filter that exists only while recording; it
// takes them all, shortcut overrides included, so no window shortcut fires
// behind it. While the window's alert shows, keys go to the alert and the
// recording goes on. Main thread only.
class HotkeyRecordingSession final : public QObject {
    Q_OBJECT

public:
    using Capture = std::function<void(std::int64_t keycode, std::uint64_t modifiers)>;

    // The stored mask keeps Shift..Command and the bits above them; Caps
    // Lock and the device bits below it never stay.
    static constexpr std::uint64_t storedModifierMask = 0xFFFE0000;
    static constexpr std::int64_t escapeKeyCode = 53;

    HotkeyRecordingSession(platform::RecorderKeys& keys, HotkeyRecordingState& recording,
                           AlertModel& alerts, QObject* parent = nullptr);
    ~HotkeyRecordingSession() override;

    // Stops any earlier recording, then records: the modifiers held now
    // count, one claim is raised and the filter is installed.
    void start(bool requiresModifier, Capture onCapture, std::function<void()> onCancel);
    // Removes the filter, lowers the claim once and drops the callbacks.
    void stop();
    bool isRecording() const { return ownsRecordingSession_; }
    std::uint64_t trackedModifiers() const { return trackedModifiers_; }

    // One key event in stored units; true when it is taken.
    bool handle(const platform::RecordedKey& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModifierRequiredAlert();

    platform::RecorderKeys& keys_;
    HotkeyRecordingState& recording_;
    AlertModel& alerts_;
    bool requiresModifier_ = true;
    bool filterInstalled_ = false;
    std::uint64_t trackedModifiers_ = 0;
    Capture onCapture_;
    std::function<void()> onCancel_;
    bool ownsRecordingSession_ = false;
};

}  // namespace qivra::editor
