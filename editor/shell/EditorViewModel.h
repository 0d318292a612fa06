#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "editor/coach-views/ResidentPanelModel.h"
#include "editor/launchers/ContextDetailSheetModel.h"
#include "editor/menus/MenuDetailViewModel.h"
#include "editor/menus/MenuListViewModel.h"
#include "editor/palettes/PaletteDetailViewModel.h"
#include "editor/palettes/PaletteListViewModel.h"
#include "editor/preferences/OnboardingModel.h"
#include "editor/preferences/SecurityViewModel.h"
#include "editor/shell/AlertModel.h"
#include "editor/shell/DeletionHistory.h"
#include "editor/shell/EditingSheet.h"
#include "editor/shell/EditorCoachGuidance.h"
#include "editor/shell/EditorDataCommands.h"
#include "editor/shell/EditorNavigation.h"
#include "editor/shell/EngineBridge.h"
#include "editor/shell/HoveredHelpTargets.h"
#include "editor/shell/LogViewModel.h"
#include "editor/shell/Manual.h"
#include "editor/shell/SettingsWindowRouter.h"
#include "editor/shell/SidebarRows.h"
#include "editor/shortcuts/ShortcutDetailViewModel.h"
#include "editor/shortcuts/ShortcutListViewModel.h"
#include "editor/speech/SpeechPanelModel.h"
#include "editor/teach-skills/SkillsViewModel.h"
#include "editor/teach-skills/TeachViewModel.h"
#include "engine/EditorDeepLink.h"
#include "engine/PointerHelpCenter.h"
#include "platform/keyboard/RecorderKeys.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settings/UserDefaultsWatch.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

class EditorViewModel;

// The sidebar's rows for QML, rebuilt from the store and the open groups.
class SidebarListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // "header", "entry", "group"
        TitleRole,
        SubtitleRole,
        IconRole,  // an image URL
        KeyRole,   // the selection key, empty for headers and groups
        TooltipRole,
        PreferencesTabRole,  // -1 for none
        GroupRole,           // the group's context type, -1 for none
        ExpandedRole,
        IsContextRole,
    };

    explicit SidebarListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // All rows anew, from the store and the open groups.
    void rebuild(const DataStore& store, const std::set<ContextType>& expanded,
                 const ApplicationIconLookup& icon);
    // After a store edit: only the context rows that changed, when the
    // groups and counts still hold; else false, and nothing changed.
    bool refreshContexts(const DataStore& store, const ApplicationIconLookup& icon);
    const std::vector<SidebarRow>& rows() const { return rows_; }

private:
    std::vector<SidebarRow> rows_;
    std::vector<SidebarContextSlot> slots_;
};

// The editor window's state and operations: the sidebar's selection and the
// area it shows, the workspace's tab and search, the toolbar's commands, the
// footer's texts, Save & Activate, the coach requests and the editor's
// notifications. QML only draws it. Closing the window drops it; a new one
// starts from the initial state (the user defaults persist). Main thread only.
class EditorViewModel final : public QObject {
    Q_OBJECT
    // Selection keys as selectionKey() spells them; "" for none.
    Q_PROPERTY(
        QString selectedSidebarKey READ selectedSidebarKey WRITE selectSidebarKey NOTIFY changed)
    Q_PROPERTY(QString displayedAuxSection READ displayedAuxSection NOTIFY changed)
    Q_PROPERTY(QString selectedAuxSection READ selectedAuxSection NOTIFY changed)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY changed)
    Q_PROPERTY(QString contextFilter READ contextFilter NOTIFY changed)
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY changed)
    Q_PROPERTY(bool showGuideSigns READ showGuideSigns NOTIFY changed)
    Q_PROPERTY(bool residentPanelVisible READ residentPanelVisible NOTIFY changed)
    Q_PROPERTY(QString importMessage READ importMessage NOTIFY changed)
    // {identifier, title, summary, details, coachPrompt}: the shown list's
    // target and the displayed area's (empty while none is displayed).
    Q_PROPERTY(QVariantMap workspaceHelpTarget READ workspaceHelpTarget NOTIFY changed)
    Q_PROPERTY(QVariantMap auxHelpTarget READ auxHelpTarget NOTIFY changed)
    // Edit → Undo and Ctrl+Z: a deletion since the last save to undo.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    // Toolbar.
    Q_PROPERTY(bool engineRunning READ engineRunning NOTIFY changed)
    Q_PROPERTY(QString engineLabel READ engineLabel NOTIFY changed)
    Q_PROPERTY(QString engineHelp READ engineHelp NOTIFY changed)
    // What the display session keeps hotkeys and typing from, beside the
    // engine's state; "" on X11.
    Q_PROPERTY(QString sessionLimit READ sessionLimit CONSTANT)
    Q_PROPERTY(bool guideStepCondition READ guideStepCondition NOTIFY changed)
    Q_PROPERTY(QString itemWord READ itemWord NOTIFY changed)
    Q_PROPERTY(QString importHelp READ importHelp NOTIFY changed)
    Q_PROPERTY(QString exportHelp READ exportHelp NOTIFY changed)
    // Sidebar.
    Q_PROPERTY(QAbstractListModel* sidebarRows READ sidebarRows CONSTANT)
    Q_PROPERTY(QString contextsCountText READ contextsCountText NOTIFY changed)
    Q_PROPERTY(bool deleteContextEnabled READ deleteContextEnabled NOTIFY changed)
    Q_PROPERTY(QStringList addContextItems READ addContextItems CONSTANT)
    // Footer.
    Q_PROPERTY(QString shortcutsCountText READ shortcutsCountText NOTIFY changed)
    Q_PROPERTY(QString commandsCountText READ commandsCountText NOTIFY changed)
    Q_PROPERTY(QString launchersCountText READ launchersCountText NOTIFY changed)
    Q_PROPERTY(QString footerContextLabel READ footerContextLabel NOTIFY changed)
    Q_PROPERTY(bool footerContextAccent READ footerContextAccent NOTIFY changed)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    // The log pane's failure banner: the engine's pending coach prompt.
    Q_PROPERTY(QString pendingCoachPrompt READ pendingCoachPrompt NOTIFY changed)
    // The log pane's list while the log is displayed, else null.
    Q_PROPERTY(LogViewModel* logView READ logView NOTIFY logViewChanged)
    // The Speech area, kept while the window lives; null without speech.
    Q_PROPERTY(SpeechPanelModel* speech READ speech CONSTANT)
    // The Teach area; null without a recorder.
    Q_PROPERTY(TeachViewModel* teach READ teach CONSTANT)
    // The Skills area; null without a skill manager.
    Q_PROPERTY(SkillsViewModel* skills READ skills CONSTANT)
    // The security area's tools and audit log while it is displayed, else
    // null (also in a program without a security manager).
    Q_PROPERTY(SecurityViewModel* securityView READ securityView NOTIFY securityViewChanged)
    // The import preview sheet: shown while files wait for Import or Cancel;
    // importPreviewData() of them.
    Q_PROPERTY(bool showImportPreview READ showImportPreview NOTIFY changed)
    Q_PROPERTY(QVariantMap importPreview READ importPreview NOTIFY changed)
    // The report of the last import of the earlier product's data.
    Q_PROPERTY(bool showLegacyMigrationReport READ showLegacyMigrationReport NOTIFY changed)
    // The report sheet's content (LegacyMigrationReportView's `report`).
    Q_PROPERTY(QVariantMap legacyMigrationReport READ legacyMigrationReport NOTIFY changed)
    // The first-run introduction once this window offered it (its
    // `isPresented` says whether it shows), else null.
    Q_PROPERTY(OnboardingModel* onboarding READ onboarding NOTIFY changed)
    Q_PROPERTY(QString legacyMigrationSummary READ legacyMigrationSummary NOTIFY changed)
    Q_PROPERTY(AlertModel* alerts READ alerts CONSTANT)
    Q_PROPERTY(SheetPresentation* contextSheet READ contextSheet CONSTANT)
    // The context sheet's editor while it is open, else null.
    Q_PROPERTY(ContextDetailSheetModel* contextSheetModel READ contextSheetModel NOTIFY
                   contextSheetModelChanged)
    Q_PROPERTY(ShortcutListViewModel* shortcutList READ shortcutList CONSTANT)
    Q_PROPERTY(ShortcutDetailViewModel* shortcutDetail READ shortcutDetail CONSTANT)
    Q_PROPERTY(EditorCoachGuidance* guidance READ guidance CONSTANT)
    Q_PROPERTY(MenuListViewModel* menuList READ menuList CONSTANT)
    Q_PROPERTY(MenuDetailViewModel* menuDetail READ menuDetail CONSTANT)
    Q_PROPERTY(PaletteListViewModel* paletteList READ paletteList CONSTANT)
    Q_PROPERTY(PaletteDetailViewModel* paletteDetail READ paletteDetail CONSTANT)
    // The resident pointer-help card; null without a pointer-help centre.
    Q_PROPERTY(ResidentPanelModel* residentPanel READ residentPanel CONSTANT)

public:
    // Everything the window needs; all must outlive it.
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        EditorDeepLinkCenter& links;
        platform::NotificationCenter& notifications;
        platform::EventLoop& queue;
        platform::UserDefaults& defaults;
        platform::AppWindows& windows;
        platform::Workspace& workspace;
        // What Help and the help buttons open.
        const Manual& manual;
        SettingsWindowRouter& router;
        CoachGuidanceServices guidance;
        EditorDataCommands& data;
        // The window's open and save panels.
        platform::FilePanels& filePanels;
        // The hotkey recorders' keys, and the layout that names them.
        platform::RecorderKeys& recorderKeys;
        KeyCodeMap keys;
        // Shows the application's Preferences window.
        std::function<void()> showPreferencesWindow;
        // The pointer in screen coordinates, where an editing sheet grows from.
        std::function<QPointF()> pointerPosition = [] { return QPointF(); };
        // The application's command that exports a support report.
        std::function<void()> exportSupportReport = {};
        // Where application choosers start: the desktop's entries.
        std::filesystem::path applicationsFolder = "/usr/share/applications";
        // Told which help target the pointer is over, for the pointer-help
        // panel and the coach; none: nobody is told.
        PointerHelpCenter* pointerHelp = nullptr;
        // The element under the pointer in other applications, which the
        // resident card also explains; none: editor targets only.
        const Published<std::optional<GlobalUIObservation>>* observation = nullptr;
        // What the command forms read besides the above (the script host, the
        // location picker's overlay and displays); each may be absent.
        FormSeams forms = {};
        // The first-run introduction's seams; none: this window never offers it.
        std::optional<OnboardingModel::Dependencies> onboarding = std::nullopt;
        // The Speech area's services; none: the area shows its placeholder.
        std::optional<SpeechPanelModel::Dependencies> speech = std::nullopt;
        // The Teach area's recorder and trust; none: the area says it is
        // not available.
        std::optional<TeachServices> teach = std::nullopt;
        // The Skills area's skill manager; none: the area says it is not
        // available.
        std::optional<SkillsServices> skills = std::nullopt;
        // The program's MCP tool policy, which the security area shows; none:
        // the area shows nothing.
        SecurityManager* security = nullptr;
        // A Wayland session's limit on hotkeys and typing; none on X11.
        std::optional<std::string> sessionLimit = std::nullopt;
    };

    explicit EditorViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~EditorViewModel() override;

    // The window is coming up (before its bindings first read this view
    // model): installs the preferences opener, reads the guide,
    // refreshes the guidance and takes a pending editor link. The first
    // time in this profile (no "hasCompletedOnboarding"), it stores the
    // flag at once and offers the introduction with this launch's migration.
    Q_INVOKABLE void appeared();

    // --- state -----------------------------------------------------------------
    const std::optional<SidebarSelection>& selectedSidebarItem() const { return selected_; }
    void select(std::optional<SidebarSelection> selection);
    std::optional<AuxSection> displayedAux() const { return displayedAux_; }
    std::optional<AuxSection> selectedAux() const;
    MainTab tab() const { return tab_; }
    void setTab(MainTab tab);
    const std::optional<EditorGuideState>& activeEditorGuide() const { return guide_; }
    std::optional<EntityID> footerContextID() const;

    QString selectedSidebarKey() const;
    void selectSidebarKey(const QString& key);
    QString displayedAuxSection() const;
    QString selectedAuxSection() const;
    int selectedTab() const { return static_cast<int>(tab_); }
    void setSelectedTab(int raw);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QString searchPlaceholder() const;
    QString contextFilter() const;
    bool dropTargeted() const { return dropTargeted_; }
    void setDropTargeted(bool targeted);
    bool showGuideSigns() const;
    bool residentPanelVisible() const;
    QString importMessage() const { return importMessage_; }
    QVariantMap workspaceHelpTarget() const;
    QVariantMap auxHelpTarget() const;
    // The pointer entered (or left) the view marked with the help target
    // `identifier`: entering makes a target the window shows the current
    // one, leaving clears it when it still is.
    Q_INVOKABLE void pointerHelpHovered(const QString& identifier, bool entered);

    // --- window operations -------------------------------------------------------
    // Saves, ends what Undo can take back, and restarts the engine.
    Q_INVOKABLE void saveAndActivate();
    bool canUndo() const { return deletions_.canUndo(); }
    // Puts back what the newest deletion since the last save removed.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void askCoach(const QString& prompt);
    void consumePendingDeepLink();
    void openPreferencesWindow(PreferencesTab tab);
    Q_INVOKABLE void openPreferencesTab(int raw);
    // Takes the first local file of the drop; false (refused) for none.
    Q_INVOKABLE bool handleFileDrop(const QList<QUrl>& urls);
    Q_INVOKABLE void openManual();
    // The menu bar's commands.
    Q_INVOKABLE void showPreferences();
    Q_INVOKABLE void exportSupportReport();

    // --- workspace ------------------------------------------------------------------
    void createNewItem();
    Q_INVOKABLE void requestDeleteSelected();
    Q_INVOKABLE void requestEditSelected();
    Q_INVOKABLE void requestDuplicateSelected();

    // --- toolbar ----------------------------------------------------------------------
    bool engineRunning() const;
    QString engineLabel() const;
    QString engineHelp() const;
    QString sessionLimit() const;
    Q_INVOKABLE void toggleEngine();
    bool guideStepCondition() const;
    QString itemWord() const;
    QString importHelp() const;
    QString exportHelp() const;
    // "create", "delete", "edit" or "duplicate": at once on Show All Items,
    // else after switching there, one main-queue turn later.
    Q_INVOKABLE void runItemCommand(const QString& command);
    Q_INVOKABLE void importDataFiles();
    Q_INVOKABLE void exportAllData();
    Q_INVOKABLE void importLegacyData();
    Q_INVOKABLE void loadStarterExamples();
    // The preview sheet's Import (with its "Turn on the imported shortcuts"
    // switch and what to do with shortcuts already here: "skip", "replace" or
    // "keepBoth") and Cancel; closing it otherwise keeps the files waiting.
    // The legacy report closes.
    Q_INVOKABLE void confirmPendingImport(bool turnOnShortcuts,
                                          const QString& duplicates = QStringLiteral("skip"));
    Q_INVOKABLE void cancelPendingImport();
    Q_INVOKABLE void dismissImportPreview();
    Q_INVOKABLE void dismissLegacyMigrationReport();
    bool showImportPreview() const { return showImportPreview_; }
    QVariantMap importPreview() const;
    bool showLegacyMigrationReport() const { return showLegacyReport_; }
    QString legacyMigrationSummary() const;
    QVariantMap legacyMigrationReport() const;
    OnboardingModel* onboarding() const { return onboarding_.get(); }

    // --- sidebar ----------------------------------------------------------------------
    QAbstractListModel* sidebarRows() { return &sidebarRows_; }
    Q_INVOKABLE void toggleGroup(int contextType);
    void addContext(ContextType type, const std::string& name);
    Q_INVOKABLE void addContextOfItem(int index);
    QStringList addContextItems() const;
    Q_INVOKABLE void editUniversalContext();
    Q_INVOKABLE void editContext(const QString& key);
    void deleteContext(EntityID id);
    Q_INVOKABLE void deleteContextOfKey(const QString& key);
    Q_INVOKABLE void deleteSelectedContext();
    std::vector<SidebarSelection> sidebarSelectionOrder() const;
    QString contextsCountText() const;
    bool deleteContextEnabled() const;

    // --- footer -------------------------------------------------------------------------
    QString shortcutsCountText() const;
    QString commandsCountText() const;
    QString launchersCountText() const;
    QString footerContextLabel() const;
    bool footerContextAccent() const;
    QString versionLabel() const;

    QString pendingCoachPrompt() const;
    // The failure banner's buttons: both clear the pending prompt; "Ask
    // Coach" then hands it to the coach area (askCoach).
    Q_INVOKABLE void askCoachAboutFailure();
    Q_INVOKABLE void dismissFailureBanner();
    LogViewModel* logView() const { return logView_.get(); }
    SpeechPanelModel* speech() const { return speech_.get(); }
    TeachViewModel* teach() const { return teach_.get(); }
    SkillsViewModel* skills() const { return skills_.get(); }
    SecurityViewModel* securityView() const { return securityView_.get(); }
    AlertModel* alerts() { return &alerts_; }
    SheetPresentation* contextSheet() { return &contextSheet_; }
    ContextDetailSheetModel* contextSheetModel() const { return contextSheetModel_.get(); }
    ShortcutListViewModel* shortcutList() { return shortcutList_.get(); }
    ShortcutDetailViewModel* shortcutDetail() { return shortcutDetail_.get(); }
    EditorCoachGuidance* guidance() { return guidance_.get(); }
    MenuListViewModel* menuList() { return menuList_.get(); }
    MenuDetailViewModel* menuDetail() { return menuDetail_.get(); }
    PaletteListViewModel* paletteList() { return paletteList_.get(); }
    PaletteDetailViewModel* paletteDetail() { return paletteDetail_.get(); }
    ResidentPanelModel* residentPanel() { return residentPanel_.get(); }
    // What the command forms' Browse buttons present their panels on.
    platform::FilePanels& filePanels() const { return deps_.filePanels; }
    const std::filesystem::path& applicationsFolder() const { return deps_.applicationsFolder; }
    const platform::Workspace& workspace() const { return deps_.workspace; }

Q_SIGNALS:
    void changed();
    void contextSheetModelChanged();
    void logViewChanged();
    void securityViewChanged();

private:
    // The command forms' seams: the given ones and this editor's own.
    FormSeams formSeams();
    void openContextSheet(EntityID id);
    void contextSheetClosed();
    void showImportResult(const std::string& message);
    // What the data commands show their outcomes in: this window while it exists.
    EditorDataCommands::Window dataWindow();
    // The log pane's list and the security area's model follow the
    // displayed area.
    void syncAuxViews();
    void showIdentifierExhausted(const IdentifierExhausted& error);
    // The editor's own request, or the area one named before it opened.
    void handleOpenEditorRequested();
    void showRequestedArea();
    void reloadGuide();
    void rebuildSidebar();
    ApplicationIconLookup sidebarIcon() const;
    void offerOnboarding();
    // Runs `task` on the next main-queue turn while this window exists.
    void later(std::function<void()> task);
    void laterAfter(platform::Duration delay, std::function<void()> task);
    const DataStore& store() const;
    // The lists follow the search, the context and whether they show; the
    // detail views follow their list's selection.
    void syncShortcutViews();
    void makeMenuViews();
    void makePaletteViews();

    Dependencies deps_;
    EngineBridge bridge_;
    DeletionHistory deletions_;
    SidebarListModel sidebarRows_;
    AlertModel alerts_;
    SheetPresentation contextSheet_;
    std::unique_ptr<ContextDetailSheetModel> contextSheetModel_;
    bool contextSheetWasOpen_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<platform::NotificationCenter::Registration> observers_;
    Signal<std::optional<std::string>>::SubscriptionId promptSubscription_ = 0;

    std::optional<SidebarSelection> selected_ = SidebarSelection::showAllItems();
    std::optional<AuxSection> displayedAux_;
    MainTab tab_ = MainTab::shortcuts;
    QString searchText_;
    std::optional<EditorGuideState> guide_;
    QString importMessage_;
    bool showImportPreview_ = false;
    bool showLegacyReport_ = false;
    std::unique_ptr<OnboardingModel> onboarding_;
    std::unique_ptr<LogViewModel> logView_;
    std::unique_ptr<SpeechPanelModel> speech_;
    std::unique_ptr<TeachViewModel> teach_;
    std::unique_ptr<SkillsViewModel> skills_;
    std::unique_ptr<SecurityViewModel> securityView_;
    bool dropTargeted_ = false;
    std::set<ContextType> expandedGroups_;
    std::unique_ptr<ShortcutListViewModel> shortcutList_;
    std::unique_ptr<ShortcutDetailViewModel> shortcutDetail_;
    std::unique_ptr<MenuListViewModel> menuList_;
    std::unique_ptr<MenuDetailViewModel> menuDetail_;
    std::unique_ptr<PaletteListViewModel> paletteList_;
    std::unique_ptr<PaletteDetailViewModel> paletteDetail_;
    HoveredHelpTargets hoveredHelp_;
    std::unique_ptr<ResidentPanelModel> residentPanel_;
    // After the views: it reads the window's state until it goes.
    std::unique_ptr<EditorCoachGuidance> guidance_;
    // The help popups and the coach's notice follow the Preferences' switch
    // while the window is open; it goes first.
    std::unique_ptr<platform::UserDefaultsWatch> guideSignsWatch_;
};

}  // namespace qivra::editor
