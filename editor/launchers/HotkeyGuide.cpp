#include "editor/launchers/HotkeyGuide.h"

#include <QString>

#include "models/keys/KeyCodeMap.h"

namespace qivra::editor {

GuideRoute guideRoute(EditorGuideTarget target, const std::optional<std::string>& hotkey) {
    switch (target) {
        case EditorGuideTarget::hotkeyAddButton:
            return {"Commit This Trigger",
                    {hotkey.value_or("Recorded hotkey"), "Add"},
                    "The keys are captured. Move to Add to attach this launcher and continue to "
                    "the final step."};
        case EditorGuideTarget::saveAndActivateButton:
            return {"Final Route",
                    {"Close sheet", "Toolbar", "Save & Activate"},
                    "Once this launcher is added, return to the editor and use the highlighted "
                    "Save & Activate control."};
        case EditorGuideTarget::hotkeyRecorder:
        case EditorGuideTarget::launcherAddButton:
            break;
    }
    return {"Record The Keys",
            {"Recorder", hotkey.value_or("Your hotkey")},
            "Move to the recorder, then press the key combination you want. You can also apply "
            "the recommendation directly."};
}

std::optional<std::string> mnemonicHint(const std::string& appName, const std::string& hotkey) {
    const QString key = QString::fromStdString(KeyCodeMap::splitModifiers(hotkey).key);
    const QString name = QString::fromStdString(appName).trimmed();
    if (name.isEmpty() || key.size() != 1 || key.compare(name.left(1), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return key.toUpper().toStdString() + " stands for " + appName +
           ", so it is easier to remember later.";
}

}  // namespace qivra::editor
