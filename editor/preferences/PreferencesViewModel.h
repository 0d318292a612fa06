#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "editor/diagnostics/DiagnosticsModel.h"
#include "editor/preferences/CoachPrefsModel.h"
#include "editor/preferences/GeneralPrefsModel.h"
#include "editor/preferences/MenusPrefsModel.h"
#include "editor/preferences/PalettesPrefsModel.h"
#include "editor/preferences/PermissionsPrefsModel.h"
#include "editor/preferences/PreferencesRouting.h"
#include "editor/preferences/SecurityViewModel.h"
#include "editor/preferences/ShortcutsPrefsModel.h"
#include "editor/shell/AlertModel.h"
#include "editor/shell/Manual.h"
#include "editor/speech/AudioPreferencesModel.h"
#include "editor/speech/SpeechPreferencesModel.h"
#include "editor/support/SupportReportExportModel.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settings/UserDefaultsWatch.h"
#include "platform/system/LoginItems.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The Preferences window: which pane shows, read from the stored route
// "qvSelectedPreferencesTab" each time (and followed when anything in the
// process writes it), the two bars that write it, the footer's help, and
// the panes, all editing the engine store's preferences through one
// binding. Never writes back a route it only read. The General pane holds
// the support-report button, which takes the application's requests to
// export a report. Main thread only.
class PreferencesViewModel final : public QObject {
    Q_OBJECT
    // [{title, icon}] of the six primary tabs.
    Q_PROPERTY(QVariantList primaryTabs READ primaryTabs CONSTANT)
    Q_PROPERTY(int primaryTab READ primaryTab NOTIFY routeChanged)
    // The sub-tab bar's segments, empty when the tab has none.
    Q_PROPERTY(QStringList segments READ segments NOTIFY routeChanged)
    // The marked segment, -1 for none.
    Q_PROPERTY(int markedSegment READ markedSegment NOTIFY routeChanged)
    // "general", "commands", "shortcuts", "menus", "palettes", "audio",
    // "speech", "coach", "about" or "permissions".
    Q_PROPERTY(QString pane READ pane NOTIFY routeChanged)
    Q_PROPERTY(QString paneTitle READ paneTitle NOTIFY routeChanged)
    Q_PROPERTY(QString appVersionLabel READ appVersionLabel CONSTANT)
    Q_PROPERTY(QString aboutVersion READ aboutVersion CONSTANT)
    // The project's home page, which About links to; empty: it has none.
    Q_PROPERTY(QString homePage READ homePage CONSTANT)
    Q_PROPERTY(AlertModel* alerts READ alerts CONSTANT)
    Q_PROPERTY(GeneralPrefsModel* general READ general CONSTANT)
    Q_PROPERTY(PrefsPaneModel* commands READ commands CONSTANT)
    Q_PROPERTY(ShortcutsPrefsModel* shortcuts READ shortcuts CONSTANT)
    Q_PROPERTY(MenusPrefsModel* menus READ menus CONSTANT)
    Q_PROPERTY(PalettesPrefsModel* palettes READ palettes CONSTANT)
    // The General pane's support report; null when the program gave none.
    Q_PROPERTY(SupportReportExportModel* supportReport READ supportReport CONSTANT)
    // The Permissions pane's rows and setup checks; null when the program
    // gave no seams for them.
    Q_PROPERTY(PermissionsPrefsModel* permissions READ permissions CONSTANT)
    Q_PROPERTY(DiagnosticsModel* diagnostics READ diagnostics CONSTANT)
    // The Speech and Audio panes; null when the program gave no speech.
    Q_PROPERTY(SpeechPreferencesModel* speech READ speech CONSTANT)
    Q_PROPERTY(AudioPreferencesModel* audio READ audio CONSTANT)
    // The AI & MCP section's policy picker; null without the program's MCP
    // policy or a notification center.
    Q_PROPERTY(SecurityViewModel* security READ security CONSTANT)
    // The AI Coach pane; null when the program gave no coach.
    Q_PROPERTY(CoachPrefsModel* coach READ coach CONSTANT)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::UserDefaults& defaults;
        platform::MainQueue& main;
        platform::Workspace& workspace;
        // What the footer's help opens.
        const Manual& manual;
        platform::LoginItems& loginItems;
        // The support report's seams, its panels the window's; it always
        // handles the application's requests.
        std::optional<SupportReportExportModel::Dependencies> supportReport = std::nullopt;
        std::optional<PermissionsPrefsModel::Dependencies> permissions = std::nullopt;
        std::optional<DiagnosticsModel::Dependencies> diagnostics = std::nullopt;
        // Where the editor is asked to open and update checks are asked
        // for; none: nowhere.
        platform::NotificationCenter* notifications = nullptr;
        // The Speech and Audio panes' services; none: their stand-ins show.
        struct SpeechPanes {
            SpeechManager& speech;
            AudioDeviceCenter& devices;
            platform::SecretStore& secrets;
            // The desktop's sound page; none: the Audio pane says it cannot open.
            platform::SettingsOpener* settings = nullptr;
            // Where the key fields ask the keyring; none: on the main thread.
            platform::BackgroundQueue* keyringWorkers = nullptr;
            // The local route's model downloads; none: no download shows.
            WhisperManager* whisper = nullptr;
        };
        std::optional<SpeechPanes> speech = std::nullopt;
        // The coach's settings, manuals and guide trace, its panels the window's.
        std::optional<CoachPrefsModel::Services> coach = std::nullopt;
        // The program's MCP policy, for the AI & MCP section's picker.
        SecurityManager* security = nullptr;
    };

    explicit PreferencesViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PreferencesViewModel() override;

    PreferencesTab route() const;
    PreferencesPrimaryTab currentPrimaryTab() const;
    PreferencesPane currentPane() const;

    QVariantList primaryTabs() const;
    int primaryTab() const;
    QStringList segments() const;
    int markedSegment() const;
    QString pane() const;
    QString paneTitle() const;
    QString appVersionLabel() const;
    QString aboutVersion() const;
    QString homePage() const;

    // The top bar's click on tab `index`, the sub-tab bar's on segment `index`.
    Q_INVOKABLE void choosePrimaryTab(int index);
    Q_INVOKABLE void chooseSegment(int index);
    // Opens the manual chapter of the shown primary tab.
    Q_INVOKABLE void openHelp();
    Q_INVOKABLE void openHomePage();
    // Check Now: the answer says how this copy was installed and how to
    // update it ("qvCheckForUpdatesRequested").
    Q_INVOKABLE void checkForUpdates();
    // The editor's MCP security pane, through "qvOpenEditorRequested".

    AlertModel* alerts() { return &alerts_; }
    GeneralPrefsModel* general() { return &general_; }
    PrefsPaneModel* commands() { return &commands_; }
    ShortcutsPrefsModel* shortcuts() { return &shortcuts_; }
    MenusPrefsModel* menus() { return &menus_; }
    PalettesPrefsModel* palettes() { return &palettes_; }
    SupportReportExportModel* supportReport() { return supportReport_.get(); }
    PermissionsPrefsModel* permissions() { return permissions_.get(); }
    DiagnosticsModel* diagnostics() { return diagnostics_.get(); }
    SpeechPreferencesModel* speech() { return speech_.get(); }
    AudioPreferencesModel* audio() { return audio_.get(); }
    SecurityViewModel* security() { return security_.get(); }
    CoachPrefsModel* coach() { return coach_.get(); }

Q_SIGNALS:
    void routeChanged();

private:
    void store(PreferencesTab route);
    // The route names a pane other than the one shown: the General page
    // takes the session's start-at-login state as it comes on screen, the
    // Permissions page reads its rows, and ends its requests as it goes.
    void showPane();
    // Tells each pane which of the settings the store's last change changed;
    // called straight from the store's stream, as the change is announced.
    void noteStoreChanged();
    // The panes' binding: an edit of one field tells noteStoreChanged so.
    PreferencesBinding paneBinding();

    Dependencies d_;
    AlertModel alerts_;
    // A pane's edit of one field while it runs: the record before it and
    // the one it made.
    struct FieldEdit {
        Preferences::FieldSet field;
        const Preferences* before = nullptr;
        const Preferences* made = nullptr;
    };
    std::optional<FieldEdit> fieldEdit_;
    GeneralPrefsModel general_;
    PrefsPaneModel commands_;
    // The settings as the panes were last told of them.
    SharedRecord<Preferences> shownPreferences_;
    ShortcutsPrefsModel shortcuts_;
    MenusPrefsModel menus_;
    PalettesPrefsModel palettes_;
    std::unique_ptr<SupportReportExportModel> supportReport_;
    std::unique_ptr<PermissionsPrefsModel> permissions_;
    std::unique_ptr<DiagnosticsModel> diagnostics_;
    std::unique_ptr<SpeechPreferencesModel> speech_;
    std::unique_ptr<AudioPreferencesModel> audio_;
    std::unique_ptr<SecurityViewModel> security_;
    std::unique_ptr<CoachPrefsModel> coach_;
    // Last: it calls into the above.
    platform::UserDefaultsWatch routeWatch_;
    std::optional<PreferencesPane> shownPane_;
    Signal<DataStore>::SubscriptionId storeSubscription_ = 0;
};

}  // namespace qivra::editor
