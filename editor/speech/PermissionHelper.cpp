#include "editor/speech/PermissionHelper.h"

namespace qivra::editor {

std::string PermissionHelper::currentAppName() const {
    if (d_.desktopEntryName && !d_.desktopEntryName->empty()) return *d_.desktopEntryName;
    return d_.executable.stem().string();
}

void PermissionHelper::revealCurrentAppInFinder() {
    d_.fileManager.revealItem(d_.executable);
}

void PermissionHelper::copyCurrentAppPathToClipboard() {
    d_.clipboard.setText(d_.executable.string());
}

std::optional<std::string> PermissionHelper::openPrivacySettings(const std::string& anchor) {
    return d_.settings.openPane(anchor);
}

}  // namespace qivra::editor
