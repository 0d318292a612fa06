#include "editor/support/SupportReportRequest.h"

#include "editor/support/SupportReportExportModel.h"

namespace qivra::editor {

void requestSupportReport(platform::UserDefaults& defaults, SettingsWindowRouter& router,
                          platform::NotificationCenter& notifications) {
    defaults.setValue(SupportReportExportModel::pendingKey, true);
    router.open(PreferencesTab::general);
    notifications.post(SupportReportExportModel::requestedNotification);
}

}  // namespace qivra::editor
