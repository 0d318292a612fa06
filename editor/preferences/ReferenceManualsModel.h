#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <filesystem>
#include <functional>

#include "coach-agent/CoachManualLibrary.h"
#include "editor/shell/AlertModel.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/panels/FilePanels.h"

namespace qivra::editor {

// The Coach pane's reference manuals: the library's manuals, newest first,
// as the library publishes them; adding a file, an application's help
// (chosen as a desktop entry, or typed by name) and removing a manual. Each
// finished add, refused or not, ends in the alert "Reference Manual"; a
// cancelled panel or a removal shows nothing. Panels never block. Manual
// titles and names are shown as plain text. Main thread only; the library
// outlives the model.
class ReferenceManualsModel final : public QObject {
    Q_OBJECT
    // [{title, sourceLabel}], the newest first.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString appNameInput READ appNameInput WRITE setAppNameInput NOTIFY inputChanged)
    Q_PROPERTY(bool canImportHelp READ canImportHelp NOTIFY inputChanged)

public:
    struct Dependencies {
        CoachManualLibrary& library;
        platform::NotificationCenter& notifications;
        platform::FilePanels& panels;
        // Where "Add from Applications…" starts.
        std::filesystem::path applicationsFolder;
        // The window's alerts.
        AlertModel& alerts;
    };

    explicit ReferenceManualsModel(Dependencies dependencies, QObject* parent = nullptr);

    QVariantList rows() const;
    QString appNameInput() const { return appNameInput_; }
    void setAppNameInput(const QString& text);
    // The typed name has more than spaces and tabs.
    bool canImportHelp() const;

    Q_INVOKABLE void addManualFile();
    Q_INVOKABLE void addFromApplications();
    // Imports the typed name's help; the field empties only on success.
    Q_INVOKABLE void importHelp();
    // Removes the manual of row `row` at once; other rows keep their order.
    Q_INVOKABLE void remove(int row);

Q_SIGNALS:
    void rowsChanged();
    void inputChanged();

private:
    // Runs one add and shows its outcome: `success` on success, else the
    // error's text. True when it succeeded.
    bool attempt(const std::function<void()>& add, const std::string& success);

    Dependencies d_;
    QString appNameInput_;
    platform::NotificationCenter::Registration libraryChanged_;
};

}  // namespace qivra::editor
