#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/QVEngine.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/panels/FilePanels.h"
#include "platform/settings/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/workspace/FileManager.h"

namespace qivra::editor {

// What the report says about the machine, read at the moment of saving.
struct SupportMachineFacts {
    std::string os;                // distribution and kernel release
    std::string architecture;      // "x86_64"
    std::string keyboardLayoutID;  // the XKB layout, else "unknown"
    bool accessibilityGranted = false;
    bool capsLockOn = false;
};

// The support report's button and sheet: the sheet's state (the contents
// switch, the saved file, the last error), its save panel and the writing
// of the report, which may hold tokens and so is private to the user
// (mode 0600). Nothing is sent anywhere. A button made with
// `handlesRequests` also answers the application's request to export a
// report (the "qvPendingSupportReport" flag and "qvSupportReportRequested").
// Main thread only.
//
// QML: SupportReportExportButton { model: <this> } shows the button and
// its sheet; call `appeared()` when the button comes on screen.
class SupportReportExportModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sheetShown READ sheetShown NOTIFY changed)
    Q_PROPERTY(bool includeContents READ includeContents WRITE setIncludeContents NOTIFY changed)
    Q_PROPERTY(QString exportError READ exportError NOTIFY changed)
    // The saved report's path; empty before the first save of this sheet.
    Q_PROPERTY(QString exportedPath READ exportedPath NOTIFY changed)
    Q_PROPERTY(QString closeTitle READ closeTitle NOTIFY changed)

public:
    static constexpr const char* pendingKey = "qvPendingSupportReport";
    static constexpr const char* requestedNotification = "qvSupportReportRequested";
    static constexpr const char* suggestedName = "Qivra-Support-Report.json";

    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::UserDefaults& defaults;
        platform::NotificationCenter& notifications;
        platform::FilePanels& panels;
        platform::FileManager& fileManager;
        const platform::Clock& clock;
        std::function<SupportMachineFacts()> machine;
        bool handlesRequests = false;
        // Where the save panel starts (the user's Documents folder), asked
        // each time it opens; none: the panel's own default.
        std::function<std::filesystem::path()> saveFolder = {};
    };

    explicit SupportReportExportModel(Dependencies dependencies, QObject* parent = nullptr);

    bool sheetShown() const { return sheetShown_; }
    bool includeContents() const { return includeContents_; }
    void setIncludeContents(bool include);
    QString exportError() const { return QString::fromStdString(exportError_.value_or("")); }
    QString exportedPath() const;
    QString closeTitle() const { return exportedPath_ ? "Done" : "Cancel"; }

    // The button: a fresh sheet.
    Q_INVOKABLE void present();
    // The button came on screen.
    Q_INVOKABLE void appeared() { consumePendingRequest(); }
    // With `handlesRequests`, a pending request opens the sheet once.
    void consumePendingRequest();
    Q_INVOKABLE void dismiss();
    // "Save Report…": the save panel, then the report written to the file.
    Q_INVOKABLE void saveReport();
    void writeReport(const std::filesystem::path& file);
    Q_INVOKABLE void showInFileManager();

    // The nine facts of the report's environment record.
    std::map<std::string, std::string> environment() const;

Q_SIGNALS:
    void changed();

private:
    Dependencies deps_;
    platform::NotificationCenter::Registration requested_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool sheetShown_ = false;
    bool includeContents_ = false;
    std::optional<std::string> exportError_;
    std::optional<std::filesystem::path> exportedPath_;
};

}  // namespace qivra::editor
