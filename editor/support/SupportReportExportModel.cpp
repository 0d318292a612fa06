#include "editor/support/SupportReportExportModel.h"

#include <sys/stat.h>

#include <exception>

#include "engine/sharing/ShortcutSupportReport.h"
#include "platform/ProductVersion.h"
#include "platform/files/AtomicFile.h"

namespace qivra::editor {

SupportReportExportModel::SupportReportExportModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    requested_ = deps_.notifications.observe(
        requestedNotification, [this](const platform::UserInfo&) { consumePendingRequest(); });
}

QString SupportReportExportModel::exportedPath() const {
    return exportedPath_ ? QString::fromStdString(exportedPath_->string()) : QString();
}

void SupportReportExportModel::setIncludeContents(bool include) {
    if (include == includeContents_) return;
    includeContents_ = include;
    Q_EMIT changed();
}

void SupportReportExportModel::present() {
    includeContents_ = false;
    exportError_.reset();
    exportedPath_.reset();
    sheetShown_ = true;
    Q_EMIT changed();
}

void SupportReportExportModel::consumePendingRequest() {
    if (!deps_.handlesRequests) return;
    if (!deps_.defaults.boolValue(pendingKey)) return;
    deps_.defaults.remove(pendingKey);
    present();
}

void SupportReportExportModel::dismiss() {
    if (!sheetShown_) return;
    sheetShown_ = false;
    Q_EMIT changed();
}

void SupportReportExportModel::saveReport() {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::SaveFile;
    request.title = "Save Support Report";
    request.nameFilters = {"JSON (*.json)"};
    request.suggestedName = suggestedName;
    if (deps_.saveFolder) request.startFolder = deps_.saveFolder();
    deps_.panels.present(std::move(request), [this, alive = std::weak_ptr<bool>(alive_)](
                                                 std::optional<std::filesystem::path> chosen) {
        if (alive.lock() && chosen) writeReport(*chosen);
    });
}

std::map<std::string, std::string> SupportReportExportModel::environment() const {
    const auto facts = deps_.machine();
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    const std::string build = QIVRA_BUILD_NUMBER;
    return {
        {"appVersion", std::string(productVersion)},
        {"appBuild", build.empty() ? "unknown" : build},
        {"os", facts.os},
        {"architecture", facts.architecture},
        {"keyboardLayoutID", facts.keyboardLayoutID.empty() ? "unknown" : facts.keyboardLayoutID},
        {"keyboardMonitoring", deps_.engine->hotkeyMonitoringDetail()},
        {"engineRunning", flag(*deps_.engine->isRunning)},
        {"accessibilityGranted", flag(facts.accessibilityGranted)},
        {"capsLockOn", flag(facts.capsLockOn)}};
}

void SupportReportExportModel::writeReport(const std::filesystem::path& file) {
    try {
        const auto& engine = *deps_.engine;
        const auto activeIDs = engine.currentActiveContextIDs();
        const auto bytes = ShortcutSupportReport::data(
            engine.dataStore.value(), includeContents_, environment(),
            EntityIDSet(activeIDs.begin(), activeIDs.end()), deps_.clock.now());
        // It may hold tokens: readable by the user alone, even while written.
        platform::writeFileAtomically(file, bytes, S_IRUSR | S_IWUSR);
        exportedPath_ = file;
        exportError_.reset();
    } catch (const std::exception& error) {
        exportError_ = error.what();
    }
    Q_EMIT changed();
}

void SupportReportExportModel::showInFileManager() {
    if (!exportedPath_ || deps_.fileManager.revealItem(*exportedPath_)) return;
    exportError_ = "The file manager could not be opened to show the report.";
    Q_EMIT changed();
}

}  // namespace qivra::editor
