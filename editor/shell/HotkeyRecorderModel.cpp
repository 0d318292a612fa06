#include "editor/shell/HotkeyRecorderModel.h"

namespace qivra::editor {

HotkeyRecorderModel::HotkeyRecorderModel(Bindings bindings, bool requiresModifier, KeyCodeMap keys,
                                         platform::RecorderKeys& recorderKeys,
                                         HotkeyRecordingState& recording, AlertModel& alerts,
                                         QObject* parent)
    : QObject(parent),
      bindings_(std::move(bindings)),
      requiresModifier_(requiresModifier),
      keys_(std::move(keys)),
      session_(recorderKeys, recording, alerts) {}

QString HotkeyRecorderModel::displayText() const {
    if (isRecording_) return QStringLiteral("Press keys...");
    const std::int64_t keycode = bindings_.keycode.get();
    const std::uint64_t modifiers = bindings_.modifiers.get();
    if (bindings_.hasKey) {
        if (bindings_.hasKey->get())
            return QString::fromStdString(keys_.displayString(keycode, modifiers));
        const std::string names = KeyCodeMap::modifierNames(modifiers);
        return names.empty() ? QStringLiteral("No key") : QString::fromStdString(names);
    }
    if (keycode == 0 && modifiers == 0) return QStringLiteral("No shortcut");
    return QString::fromStdString(keys_.displayString(keycode, modifiers));
}

bool HotkeyRecorderModel::hasShortcut() const {
    if (bindings_.hasKey) return bindings_.hasKey->get() || bindings_.modifiers.get() != 0;
    return bindings_.keycode.get() != 0 || bindings_.modifiers.get() != 0;
}

void HotkeyRecorderModel::setRecording(bool recording) {
    if (recording == isRecording_) return;
    isRecording_ = recording;
    Q_EMIT changed();
}

void HotkeyRecorderModel::toggleRecording() {
    if (isRecording_) {
        setRecording(false);
        session_.stop();
        return;
    }
    setRecording(true);
    session_.start(
        requiresModifier_,
        [this](std::int64_t keycode, std::uint64_t modifiers) {
            bindings_.keycode.set(keycode);
            bindings_.modifiers.set(modifiers);
            if (bindings_.hasKey) bindings_.hasKey->set(true);
            isRecording_ = false;
            Q_EMIT changed();
        },
        [this] { setRecording(false); });
}

void HotkeyRecorderModel::clear() {
    bindings_.keycode.set(0);
    bindings_.modifiers.set(0);
    if (bindings_.hasKey) bindings_.hasKey->set(false);
    isRecording_ = false;
    session_.stop();
    Q_EMIT changed();
}

void HotkeyRecorderModel::disappeared() {
    setRecording(false);
    session_.stop();
}

}  // namespace qivra::editor
