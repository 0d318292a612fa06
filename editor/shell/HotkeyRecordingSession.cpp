#include "editor/shell/HotkeyRecordingSession.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "models/keys/KeyCodeMap.h"

namespace qivra::editor {

HotkeyRecordingSession::HotkeyRecordingSession(platform::RecorderKeys& keys,
                                               HotkeyRecordingState& recording, AlertModel& alerts,
                                               QObject* parent)
    : QObject(parent), keys_(keys), recording_(recording), alerts_(alerts) {}

HotkeyRecordingSession::~HotkeyRecordingSession() {
    stop();
}

void HotkeyRecordingSession::start(bool requiresModifier, Capture onCapture,
                                   std::function<void()> onCancel) {
    requiresModifier_ = requiresModifier;
    stop();
    onCapture_ = std::move(onCapture);
    onCancel_ = std::move(onCancel);
    trackedModifiers_ = keys_.heldModifiers();
    recording_.begin();
    ownsRecordingSession_ = true;
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        filterInstalled_ = true;
    }
}

void HotkeyRecordingSession::stop() {
    if (filterInstalled_) {
        if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
        filterInstalled_ = false;
    }
    if (ownsRecordingSession_) {
        ownsRecordingSession_ = false;
        recording_.end();
    }
    onCapture_ = nullptr;
    onCancel_ = nullptr;
}

bool HotkeyRecordingSession::handle(const platform::RecordedKey& key) {
    if (!onCapture_) return false;
    if (key.isModifierChange) {
        trackedModifiers_ = key.flags;
        return true;
    }
    if (key.keyCode == escapeKeyCode) {
        // Escape cancels whatever modifiers are held.
        if (onCancel_) onCancel_();
        stop();
        return true;
    }
    const std::uint64_t merged = trackedModifiers_ | key.flags | keys_.heldModifiers();
    if (requiresModifier_ && KeyCodeMap::relevantModifierFlags(merged) == 0 &&
        !KeyCodeMap::isFunctionKey(key.keyCode)) {
        showModifierRequiredAlert();
        return true;
    }
    // stop() drops the callback; keep it for the call.
    const Capture capture = onCapture_;
    capture(key.keyCode, merged & storedModifierMask);
    stop();
    return true;
}

bool HotkeyRecordingSession::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // The alert answers its own keys; recording goes on behind it.
    if (alerts_.visible()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Accepted: the key is ours, so no window shortcut takes it.
        event->accept();
        return true;
    }
    const auto key = keys_.read({type == QEvent::KeyPress, keyEvent->nativeScanCode(),
                                 keyEvent->nativeModifiers(), keyEvent->key(),
                                 static_cast<int>(keyEvent->modifiers().toInt())});
    // Keys without a stored code, and releases, are taken and ignored.
    if (!key || (type == QEvent::KeyRelease && !key->isModifierChange)) return true;
    handle(*key);
    return true;
}

void HotkeyRecordingSession::showModifierRequiredAlert() {
    alerts_.show({"Modifier Key Required",
                  "Hold Ctrl, Super, Alt or Shift while pressing the key, or "
                  "press a function key such as F5. Caps Lock does not count as a shortcut "
                  "modifier.",
                  {},
                  platform::AlertStyle::Informational});
}

}  // namespace qivra::editor
