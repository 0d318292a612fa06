#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/shell/AlertModel.h"
#include "editor/speech/PublishedWatch.h"
#include "engine/QVEngine.h"
#include "engine/sharing/SkillManager.h"
#include "platform/panels/FilePanels.h"
#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"

namespace qivra::editor {

// What the Skills area needs beyond the editor: the application's skill
// manager and the worker its catalogue downloads block on.
struct SkillsServices {
    const SkillManager& manager;
    platform::BackgroundQueue& worker;
};

// The Skills area: the installed skills, the catalogue with its filter, the
// install preview (from a file or a catalogue download, nothing stored
// before the user presses Install), uninstall, and the export sheet's
// entries. Every change to the store is saved at once. Main thread only;
// downloads run on the worker and come back on the main queue.
class SkillsViewModel final : public QObject {
    Q_OBJECT
    // {id, name, version, description, author, shortcuts, date, symbol, tint}
    Q_PROPERTY(QVariantList installed READ installed NOTIFY changed)
    Q_PROPERTY(QString installedCountText READ installedCountText NOTIFY changed)
    // The filtered catalogue: {id, name, version, description, author,
    // stars, downloads, tags (at most three), symbol, tint, state}, state
    // being "installed", "installing" or "install".
    Q_PROPERTY(QVariantList catalogue READ catalogue NOTIFY changed)
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY changed)
    Q_PROPERTY(bool loadingCatalogue READ loadingCatalogue NOTIFY changed)
    Q_PROPERTY(QString catalogueError READ catalogueError NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // The install preview, in the shape ImportPreviewSheet reads.
    Q_PROPERTY(bool showInstallPreview READ showInstallPreview NOTIFY changed)
    Q_PROPERTY(QVariantMap installPreview READ installPreview NOTIFY changed)
    // The export sheet.
    Q_PROPERTY(bool showExportSheet READ showExportSheet NOTIFY changed)
    Q_PROPERTY(QString exportName READ exportName WRITE setExportName NOTIFY changed)
    Q_PROPERTY(
        QString exportDescription READ exportDescription WRITE setExportDescription NOTIFY changed)
    Q_PROPERTY(QString exportAuthor READ exportAuthor WRITE setExportAuthor NOTIFY changed)
    Q_PROPERTY(QString exportVersion READ exportVersion WRITE setExportVersion NOTIFY changed)
    // An index into `categories`: {label "Ai", symbol}.
    Q_PROPERTY(int exportCategory READ exportCategory WRITE setExportCategory NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    // Every shortcut of the store: {id, name, selected}.
    Q_PROPERTY(QVariantList exportShortcuts READ exportShortcuts NOTIFY changed)
    Q_PROPERTY(bool canExport READ canExport NOTIFY changed)

public:
    SkillsViewModel(SkillsServices services, std::shared_ptr<QVEngine> engine, AlertModel& alerts,
                    platform::FilePanels& panels, platform::MainQueue& main,
                    QObject* parent = nullptr);
    ~SkillsViewModel() override;

    // "0 skills", "1 skill", "2 skills".
    static QString skillCountText(std::size_t count);
    // 999 as it is, from 1000 on in thousands with one decimal: "12.3k".
    static QString downloadCountText(std::int64_t downloads);
    // Whether the filter keeps `entry`: the lower-cased query is found in
    // its lower-cased name, description or a tag; an empty query keeps all.
    static bool filterKeeps(const SkillManifest& entry, const QString& query);
    // "com.user." and the name lower-cased with each space a hyphen.
    static std::string exportedSkillID(const QString& name);

    QVariantList installed() const;
    QString installedCountText() const { return skillCountText(installed_.size()); }
    QVariantList catalogue() const;
    bool catalogueEmpty() const { return catalogue_.empty(); }
    bool loadingCatalogue() const { return loadingCatalogue_; }
    QString catalogueError() const { return catalogueError_; }
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool showInstallPreview() const { return pending_.has_value(); }
    QVariantMap installPreview() const;
    bool showExportSheet() const { return showExportSheet_; }
    QString exportName() const { return exportName_; }
    void setExportName(const QString& text);
    QString exportDescription() const { return exportDescription_; }
    void setExportDescription(const QString& text);
    QString exportAuthor() const { return exportAuthor_; }
    void setExportAuthor(const QString& text);
    QString exportVersion() const { return exportVersion_; }
    void setExportVersion(const QString& text);
    int exportCategory() const { return exportCategory_; }
    void setExportCategory(int index);
    QVariantList categories() const;
    QVariantList exportShortcuts() const;
    bool canExport() const { return !exportName_.isEmpty() && !selected_.empty(); }

    // Reads the installed skills now and lists the catalogue on the next
    // turn of the main queue.
    Q_INVOKABLE void refresh();
    // Asks for a package file and previews it.
    Q_INVOKABLE void importFile();
    // Downloads the catalogue entry's package and previews it.
    Q_INVOKABLE void installFromCatalogue(const QString& id);
    // Installs the previewed package, or drops it. A package from a file
    // keeps its shortcuts switched off unless `turnOnShortcuts`; a download's
    // are always off.
    Q_INVOKABLE void confirmInstall(bool turnOnShortcuts);
    Q_INVOKABLE void cancelInstall();
    Q_INVOKABLE void uninstall(const QString& id);
    // The export sheet: its entries stay when it is closed with Cancel.
    Q_INVOKABLE void openExportSheet();
    Q_INVOKABLE void closeExportSheet();
    Q_INVOKABLE void setShortcutSelected(int id, bool selected);
    // Packages the chosen shortcuts and asks where to save them.
    Q_INVOKABLE void exportSkill();

Q_SIGNALS:
    void changed();

private:
    struct Pending {
        std::string bytes;
        std::string name;
        ImportPreview preview;
        // Set for a catalogue download.
        std::optional<SkillManifest> entry;
    };

    void reloadInstalled();
    void report(const std::string& title, const std::string& text);
    void exportFailed(const std::string& reason);
    void clearExportEntries();
    bool isInstalled(const std::string& id) const;

    SkillsServices services_;
    std::shared_ptr<QVEngine> engine_;
    AlertModel& alerts_;
    platform::FilePanels& panels_;
    platform::MainQueue& main_;
    // Callbacks that come back after the model is gone find this expired.
    std::shared_ptr<SkillsViewModel*> self_;
    PublishedWatch storeWatch_;

    std::vector<Skill> installed_;
    std::vector<SkillManifest> catalogue_;
    bool loadingCatalogue_ = false;
    QString catalogueError_;
    std::set<std::string> installing_;
    QString searchText_;
    std::optional<Pending> pending_;

    bool showExportSheet_ = false;
    std::set<EntityID> selected_;
    QString exportName_;
    QString exportDescription_;
    QString exportAuthor_;
    QString exportVersion_ = QStringLiteral("1.0.0");
    int exportCategory_;
};

}  // namespace qivra::editor
