// The application's second stage (see ApplicationStage.h): every backend
// but the launch seams, the engine, the editor and the rest of start-up.

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "app/AppIntents.h"
#include "app/ApplicationStage.h"
#include "app/BackendModules.h"
#include "app/DataFolderCheck.h"
#include "app/DesktopEntryTemplate.h"
#include "app/EditorWindowPolicy.h"
#include "app/MCPTokenCommand.h"
#include "app/ManualWindow.h"
#include "app/MenuEntries.h"
#include "app/ProductBus.h"
#include "app/ProductCoach.h"
#include "app/ProductCoachBranding.h"
#include "app/QivraAppDelegate.h"
#include "app/QuickWindows.h"
#include "app/RunningApplicationEntries.h"
#include "app/guide/LiveGuide.h"
#include "app/updates/CheckForUpdatesViewModel.h"
#include "app/updates/UpdaterNotificationForwarder.h"
#include "coach-agent/CoachToolHost.h"
#include "coach-agent/ResidentHelpResolver.h"
#include "coach/core/CoachSettingsStore.h"
#include "coach/views/CoachWorkspaceModel.h"
#include "editor/coach-views/AICoachViewModel.h"
#include "editor/coach-views/QivraCoachService.h"
#include "editor/diagnostics/SetupProbes.h"
#include "editor/preferences/SecurityManager.h"
#include "editor/shell/EditorDataFlows.h"
#include "editor/shell/EditorViewModel.h"
#include "editor/shell/Manual.h"
#include "editor/speech/AudioDeviceCenter.h"
#include "editor/speech/CloudSpeech.h"
#include "editor/speech/PermissionHelper.h"
#include "editor/speech/SpeechManager.h"
#include "editor/speech/WhisperManager.h"
#include "editor/support/SupportReportRequest.h"
#include "engine/CloudSyncManager.h"
#include "engine/DebugLog.h"
#include "engine/GlobalUIObservationCenter.h"
#include "engine/QVEngine.h"
#include "engine/remote/ChannelManager.h"
#include "engine/remote/MCPApprovalService.h"
#include "engine/remote/MCPBridgeService.h"
#include "engine/sharing/SkillManager.h"
#include "mcp/MCPInProcessApprover.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/BuildOrigin.h"
#include "platform/Environment.h"
#include "platform/ProductVersion.h"
#include "platform/alerts/LaterAlerts.h"
#include "platform/files/PrivateFolder.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/CloudStorageFactory.h"
#include "platform/linux/DesktopApplicationCatalog.h"
#include "platform/linux/DesktopSettingsOpener.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/EventTapFactory.h"
#include "platform/linux/GioVolumeMounter.h"
#include "platform/linux/GlobalInputSourceFactory.h"
#include "platform/linux/KeySynthFactory.h"
#include "platform/linux/LinuxDesktopPermissions.h"
#include "platform/linux/LinuxScriptHost.h"
#include "platform/linux/LinuxSpeechPermissionProbe.h"
#include "platform/linux/NoMessagesBridge.h"
#include "platform/linux/NoSystemShortcutsRunner.h"
#include "platform/linux/OnDemandPocketsphinxRecognizer.h"
#include "platform/linux/OperatingSystem.h"
#include "platform/linux/PackageManagerUpdater.h"
#include "platform/linux/PointerSynthFactory.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/ProcessInstallLocation.h"
#include "platform/linux/PulseAudio.h"
#include "platform/linux/SecretStoreFactory.h"
#include "platform/linux/SoundPlayerFactory.h"
#include "platform/linux/UrlHandlers.h"
#include "platform/linux/X11RecorderKeys.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/linux/XdgAutostartLoginItems.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/log/SystemLog.h"
#include "platform/memory/FreedMemory.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/ondemand/OnDemandHttp.h"
#include "platform/ondemand/OnDemandJavaScriptRuntime.h"
#include "platform/ondemand/OnDemandPanelHost.h"
#include "platform/ondemand/OnDemandWhisperBackend.h"
#include "platform/ondemand/ProgramModule.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/InstallLocation.h"
#include "platform/qt/DesktopFocusService.h"
#include "platform/qt/FreedesktopNotifier.h"
#include "platform/qt/NetworkManagerLocations.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtAppWindows.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtFileManager.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtLocationOverlay.h"
#include "platform/qt/QtPopupMenuPresenter.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtSystemCommands.h"
#include "platform/qt/QtSystemEvents.h"
#include "platform/qt/QtTextMeasurer.h"
#include "platform/qt/QtTrash.h"
#include "platform/qt/QtUserDefaults.h"
#include "platform/qt/SymbolIcons.h"
#include "platform/qt/XbelRecentDocuments.h"
#include "platform/secrets/KeyringGate.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimDesktopNotifier.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFocusService.h"
#include "platform/sim/SimIconProvider.h"
#include "platform/sim/SimInstallLocation.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimMessagesBridge.h"
#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimPanelHost.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimSystemCommands.h"
#include "platform/sim/SimSystemEvents.h"
#include "platform/sim/SimSystemShortcutsRunner.h"
#include "platform/sim/SimTextMeasurer.h"
#include "platform/sim/SimTrash.h"
#include "platform/sim/SimUpdater.h"
#include "platform/sim/SimWhisperBackend.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sound/SoundFolders.h"
#include "platform/system/DisplaySession.h"
#include "plugins/apps-windows-ui/mouse/TargetWindowFrame.h"

namespace {

using namespace qivra;

// The other desktop seams of the selected platform: the desktop's (through
// Qt, X11 and AT-SPI), or the simulated ones for a simulated run.
struct DesktopSeams {
    DesktopSeams(platform::Backend backend, const platform::AppPaths& paths,
                 platform::EventLoop& loop, platform::Workspace& workspace,
                 const std::shared_ptr<platform::OwnKeyEvents>& ownKeys,
                 platform::OnDemand<platform::PanelHost>::Make paletteWindows)
        : eventTap(platform::makeEventTap(backend, loop, ownKeys)),
          explainTap(platform::makeEventTap(backend, loop, ownKeys)),
          globalInput(platform::makeGlobalInputSource(backend)),
          keySynth(platform::makeKeySynth(backend, loop, ownKeys)),
          pointer(platform::makePointerSynth(backend, loop)),
          sounds(platform::makeSoundPlayer(backend)) {
        if (backend == platform::Backend::Simulated) {
            clipboard = std::make_unique<platform::SimClipboard>(loop);
            alerts = std::make_unique<platform::SimAlertPresenter>(loop);
            popupMenus = std::make_unique<platform::SimPopupMenuPresenter>();
            accessibility = std::make_unique<platform::SimAccessibility>();
            scripts = std::make_unique<platform::SimScriptHost>();
            processes = std::make_unique<platform::SimProcessRunner>();
            windows = std::make_unique<platform::SimAppWindows>();
            systemEvents = std::make_unique<platform::SimSystemEvents>();
            panels = std::make_unique<platform::SimPanelHost>();
            screen = std::make_unique<platform::SimScreen>();
            text = std::make_unique<platform::SimTextMeasurer>();
            icons = std::make_unique<platform::SimIconProvider>();
            recorderKeys = std::make_unique<platform::QtRecorderKeys>();
            recentDocuments = std::make_unique<platform::SimRecentDocuments>();
            keyboardLayout = std::make_shared<platform::SimulatedKeyboardLayout>();
            fileManager = std::make_unique<platform::SimFileManager>();
            settings = std::make_unique<platform::SimSettingsOpener>();
            trash = std::make_unique<platform::SimTrash>(std::filesystem::temp_directory_path() /
                                                         "qivra-simulated-trash");
            systemCommands = std::make_unique<platform::SimSystemCommands>();
            focus = std::make_unique<platform::SimFocusService>();
            networkLocations = std::make_unique<platform::SimNetworkLocations>();
            volumeMounter = std::make_unique<platform::SimVolumeMounter>();
            windowServer = std::make_unique<platform::SimWindowServer>();
            desktopPermissions = std::make_unique<platform::SimDesktopPermissions>();
            loginItems = std::make_unique<platform::SimLoginItems>();
        } else {
            clipboard = std::make_unique<platform::QtClipboard>(loop);
            alerts = std::make_unique<platform::QtAlertPresenter>(loop);
            popupMenus = std::make_unique<platform::QtPopupMenuPresenter>();
            accessibility = std::make_unique<platform::AtspiAccessibility>(&workspace);
            fileManager = std::make_unique<platform::QtFileManager>(
                platform::mimeTypeHandlerFor("inode/directory"));
            settings = std::make_unique<platform::DesktopSettingsOpener>();
            scripts = std::make_unique<platform::LinuxScriptHost>("/usr/bin", fileManager.get());
            processes = std::make_unique<platform::PosixProcessRunner>();
            keyboardLayout = std::make_shared<platform::XkbKeyboardLayout>();
            windows = std::make_unique<platform::QtAppWindows>();
            systemEvents = std::make_unique<platform::QtSystemEvents>();
            panels = std::make_unique<platform::OnDemandPanelHost>(std::move(paletteWindows));
            screen = std::make_unique<platform::QtScreen>();
            text = std::make_unique<platform::QtTextMeasurer>();
            icons = std::make_unique<platform::QtIconProvider>();
            recorderKeys = std::make_unique<platform::X11RecorderKeys>();
            trash = std::make_unique<platform::QtTrash>(paths.dataHome());
            systemCommands = std::make_unique<platform::QtSystemCommands>();
            focus = std::make_unique<platform::DesktopFocusService>();
            networkLocations = std::make_unique<platform::NetworkManagerLocations>();
            volumeMounter = std::make_unique<platform::GioVolumeMounter>();
            recentDocuments = std::make_unique<platform::XbelRecentDocuments>(paths.dataHome() /
                                                                              "recently-used.xbel");
            windowServer = std::make_unique<platform::X11WindowServer>(
                platform::processEnvironment(), workspace);
            desktopPermissions = std::make_unique<platform::LinuxDesktopPermissions>();
            loginItems = std::make_unique<platform::XdgAutostartLoginItems>(
                platform::XdgAutostartLoginItems::autostartFolder(paths), desktopEntryTemplate,
                QCoreApplication::applicationFilePath().toStdString());
        }
    }
    std::unique_ptr<platform::AppWindows> windows;
    std::unique_ptr<platform::Clipboard> clipboard;
    std::unique_ptr<platform::AlertPresenter> alerts;
    std::unique_ptr<platform::EventTap> eventTap;
    // The explain hotkey's own tap: it claims no key, only observes.
    std::unique_ptr<platform::EventTap> explainTap;
    // What the user does in other applications while a teach recording runs.
    std::unique_ptr<platform::GlobalInputSource> globalInput;
    std::unique_ptr<platform::KeySynth> keySynth;
    std::unique_ptr<platform::PointerSynth> pointer;
    std::unique_ptr<platform::PopupMenuPresenter> popupMenus;
    std::unique_ptr<platform::Accessibility> accessibility;
    std::unique_ptr<platform::SoundPlayer> sounds;
    std::unique_ptr<platform::ScriptHost> scripts;
    std::unique_ptr<platform::ProcessRunner> processes;
    std::unique_ptr<platform::SystemEvents> systemEvents;
    // Floating palettes, their windows made when the first one shows.
    std::unique_ptr<platform::PanelHost> panels;
    std::unique_ptr<platform::Screen> screen;
    std::unique_ptr<platform::TextMeasurer> text;
    std::unique_ptr<platform::IconProvider> icons;
    // The editor's hotkey recorders.
    std::unique_ptr<platform::RecorderKeys> recorderKeys;
    // What the keys type, for every key name shown.
    std::shared_ptr<const platform::KeyboardLayout> keyboardLayout;
    std::unique_ptr<platform::Trash> trash;
    std::unique_ptr<platform::RecentDocumentsSource> recentDocuments;
    // The file manager and the settings program: the folder and settings
    // commands', and the speech permissions'.
    std::unique_ptr<platform::FileManager> fileManager;
    std::unique_ptr<platform::SettingsOpener> settings;
    std::unique_ptr<platform::SystemCommands> systemCommands;
    std::unique_ptr<platform::FocusService> focus;
    std::unique_ptr<platform::NetworkLocations> networkLocations;
    std::unique_ptr<platform::VolumeMounter> volumeMounter;
    // Which window lies on top where the pointer is, and whether the screen
    // may be read and the accessibility bus switched on: the observation's.
    std::unique_ptr<platform::WindowServer> windowServer;
    std::unique_ptr<platform::DesktopPermissions> desktopPermissions;
    // Starting at login: the session's XDG autostart.
    std::unique_ptr<platform::LoginItems> loginItems;
    PaletteSeams palettes() { return {*panels, *screen, *text, *icons, *pointer}; }
};

// The speech seams: espeak-ng speaking through the sound server
// (PulseAudio protocol), pocketsphinx listening to its default microphone,
// whisper.cpp for the local transcription route and push-to-talk's own
// keyboard tap; or the simulated ones.
struct SpeechSeams {
    SpeechSeams(platform::Backend backend, platform::EventLoop& loop,
                const std::shared_ptr<platform::OwnKeyEvents>& ownKeys,
                platform::OnDemand<platform::SpeechRecognizer>::Make pocketsphinx,
                platform::OnDemand<platform::WhisperBackend>::Make whisperCpp)
        : pushToTalkTap(platform::makeEventTap(backend, loop, ownKeys)) {
        if (backend == platform::Backend::Simulated) {
            recognizer = std::make_unique<platform::SimSpeechRecognizer>();
            input = std::make_unique<platform::SimAudioInput>();
            synthesizer = std::make_unique<platform::SimSpeechSynthesizer>();
            output = std::make_unique<platform::SimAudioOutput>(loop);
            devices = std::make_unique<platform::SimAudioDevices>();
            permissions = std::make_unique<platform::SimSpeechPermissionProbe>();
            whisper = std::make_unique<platform::SimWhisperBackend>();
        } else {
            recognizer =
                std::make_unique<platform::OnDemandPocketsphinxRecognizer>(std::move(pocketsphinx));
            input = std::make_unique<platform::PulseAudioInput>();
            synthesizer = std::make_unique<platform::EspeakSynthesizer>();
            output = std::make_unique<platform::PulseAudioOutput>();
            devices = std::make_unique<platform::PulseAudioDevices>();
            permissions =
                std::make_unique<platform::LinuxSpeechPermissionProbe>(*devices, *recognizer);
            whisper = std::make_unique<platform::OnDemandWhisperBackend>(std::move(whisperCpp));
        }
    }
    std::unique_ptr<platform::SpeechSynthesizer> synthesizer;
    std::unique_ptr<platform::AudioOutput> output;
    std::unique_ptr<platform::AudioDevices> devices;
    std::unique_ptr<platform::SpeechPermissionProbe> permissions;
    std::unique_ptr<platform::SpeechRecognizer> recognizer;
    std::unique_ptr<platform::AudioInput> input;
    std::unique_ptr<platform::WhisperBackend> whisper;
    std::unique_ptr<platform::EventTap> pushToTalkTap;
};

// A backend made from its module's entry point on first use.
template <typename Seam, typename Make>
typename platform::OnDemand<Seam>::Make fromModule(platform::ProgramModule& module,
                                                   const char* symbol) {
    return [&module, symbol] { return std::unique_ptr<Seam>(module.entry<Make>(symbol)()); };
}

int runApplication(app::Launch& launch) {
    QApplication& application = launch.application;
    const platform::Backend backend = launch.backend;
    const platform::AppPaths& paths = launch.paths;
    platform::QtEventLoop& loop = launch.loop;
    LegacyAppDetector& legacyDetector = launch.legacyDetector;
    auto& boltMenu = launch.boltMenu;
    const auto bolt = launch.bolt;
    platform::NotificationCenter notifications;
    const platform::SystemClock clock;
    // A Wayland session's limit, which the tray, the editor, the status verb
    // and the coach's permission check name.
    const auto sessionLimit = platform::displaySessionLimit(platform::processEnvironment());
    // The keys this process posts, which every tap it makes tells from the user's.
    const auto ownKeys = std::make_shared<platform::OwnKeyEvents>();
    // What the tray process hands back once start-up is over and again after
    // the last Qt Quick window closed: the freed heap, and the resident code
    // and read-only pages of this module and of every library loaded with or
    // after it (read again from the page cache when next used). What the
    // launch stage loaded (Qt, the bus, the tray) stays resident.
    const auto releaseIdleMemory = [] {
        platform::releaseFreedMemory();
        platform::releaseLibraryPages(
            platform::librariesLoadedBefore(reinterpret_cast<const void*>(&runApplication)));
    };
    // The modules loaded on first use: their libraries stay unmapped while
    // the application waits in the tray.
    platform::ProgramModule windowsModule(app::quickWindowsModule);
    platform::ProgramModule httpClientModule(app::httpClientModule);
    platform::ProgramModule httpListenerModule(app::httpListenerModule);
    platform::ProgramModule javaScriptModule(app::javaScriptModule);
    platform::ProgramModule whisperModule(app::whisperModule);
    platform::ProgramModule speechRecognizerModule(app::speechRecognizerModule);
    DesktopSeams desktop(backend, paths, loop, launch.workspace, ownKeys,
                         fromModule<platform::PanelHost, app::MakePanelHost>(
                             windowsModule, app::makePanelHostSymbol));
    // The settings' last write fails as the application quits: its alert is
    // shown only while the application runs.
    platform::LaterAlerts laterAlerts(loop, *desktop.alerts);
    DebugLog debugLog(paths.logFolder(), clock);
    // Everything reaches the keyring through the gate: a locked or silent
    // keyring holds back only what needs a secret, and the bolt's menu says
    // so; the debug log says it too, for a desktop without a tray.
    const auto keyring = platform::makeSecretStore(backend);
    platform::KeyringGate keyringGate(
        {*keyring, loop, loop, loop,
         [&statusBar = launch.statusBar, bolt, &debugLog, &keyringGate] {
             if (const auto waiting = keyringGate.waiting()) debugLog.write(*waiting);
             statusBar.refreshMenu(bolt);
         }});
    platform::SecretStore* const secrets = &keyringGate;
    QivraKeychain keychain(*secrets);
    loop.async([&keychain, &paths] { app::issueMCPToken(keychain, paths); });
    const auto cloud = platform::makeCloudStorage(backend);
    CloudSyncManager sync(*cloud, paths, loop);
    const auto defaults = platform::makeUserDefaults(backend, paths);
    defaults->setWriteFailureObserver([&laterAlerts](const std::string& failure) {
        laterAlerts.show({"Could Not Save Settings",
                          failure +
                              "\n\nThe changed settings are kept and written as soon as the file "
                              "can be written.",
                          {"OK"},
                          platform::AlertStyle::Warning});
    });
    // A folder that takes no file is said at start-up, before the first
    // change is kept in memory only; the check touches the disk.
    loop.async([&laterAlerts, &paths] {
        if (auto alert = app::dataFolderAlert(paths)) laterAlerts.show(std::move(*alert));
    });
    LegacyPlistReader legacyReader(LegacyFolders::of(paths));
    // The remote channels: Telegram and replies over libcurl, the webhook on
    // cpp-httplib; Linux has no Messages application to script.
    platform::OnDemandHttpClient http(fromModule<platform::HttpClient, app::MakeHttpClient>(
        httpClientModule, app::makeHttpClientSymbol));
    platform::OnDemandHttpListener webhookListener(
        fromModule<platform::HttpListener, app::MakeHttpListener>(httpListenerModule,
                                                                  app::makeHttpListenerSymbol));
    std::unique_ptr<platform::MessagesBridge> messages;
    if (backend == platform::Backend::Simulated)
        messages = std::make_unique<platform::SimMessagesBridge>();
    else
        messages = std::make_unique<platform::NoMessagesBridge>();
    ChannelManager channels({*secrets, http, webhookListener, *messages, loop, loop, loop,
                             paths.channelFolder() / "ChannelStore.json"});

    // The bridge's "shortcuts_" tools: Linux has no system Shortcuts program.
    std::unique_ptr<platform::SystemShortcutsRunner> systemShortcuts;
    if (backend == platform::Backend::Simulated)
        systemShortcuts = std::make_unique<platform::SimSystemShortcutsRunner>();
    else
        systemShortcuts = std::make_unique<platform::NoSystemShortcutsRunner>();

    // JavaScript commands run on the engine's workers, each in its own engine.
    platform::OnDemandJavaScriptRuntime javaScript(
        fromModule<platform::JavaScriptRuntime, app::MakeJavaScriptRuntime>(
            javaScriptModule, app::makeJavaScriptRuntimeSymbol));
    // Editor links wait here until the editor takes them up.
    EditorDeepLinkCenter editorLinks(notifications);
    PaletteSeams palettes = desktop.palettes();
    // What the pointer rests on in any application: polled while the guide
    // overlay is on, and for a while after each question to the coach.
    platform::SteadyClock monotonic;
    GlobalUIObservationCenter uiObservation({*desktop.accessibility, *desktop.desktopPermissions,
                                             launch.workspace, *desktop.windowServer,
                                             *desktop.pointer, loop, monotonic, debugLog,
                                             desktop.settings.get()});
    PointerHelpCenter pointerHelp;
    // Where the user is in the editor, for the coach.
    EditorObservationCenter editorObservations;
    const KeyCodeMap keys(desktop.keyboardLayout);
    // The speech seams, which the speech command asks before it speaks or listens.
    SpeechSeams speech(backend, loop, ownKeys,
                       fromModule<platform::SpeechRecognizer, app::MakeSpeechRecognizer>(
                           speechRecognizerModule, app::makeSpeechRecognizerSymbol),
                       fromModule<platform::WhisperBackend, app::MakeWhisperBackend>(
                           whisperModule, app::makeWhisperBackendSymbol));
    const auto engine = QVEngine::create({loop,
                                          sync,
                                          *secrets,
                                          *defaults,
                                          *desktop.clipboard,
                                          *desktop.alerts,
                                          *desktop.eventTap,
                                          *desktop.keySynth,
                                          launch.workspace,
                                          *desktop.accessibility,
                                          *desktop.sounds,
                                          debugLog,
                                          legacyReader,
                                          legacyDetector,
                                          notifications,
                                          *desktop.scripts,
                                          javaScript,
                                          *desktop.pointer,
                                          *desktop.processes,
                                          keys,
                                          &channels,
                                          &editorLinks,
                                          desktop.popupMenus.get(),
                                          systemShortcuts.get(),
                                          desktop.systemEvents.get(),
                                          &http,
                                          &palettes,
                                          desktop.screen.get(),
                                          desktop.trash.get(),
                                          desktop.recentDocuments.get(),
                                          desktop.fileManager.get(),
                                          desktop.settings.get(),
                                          desktop.systemCommands.get(),
                                          desktop.focus.get(),
                                          desktop.networkLocations.get(),
                                          desktop.volumeMounter.get(),
                                          &uiObservation,
                                          desktop.windowServer.get(),
                                          speech.output.get(),
                                          speech.input.get()});
    // The engine for the observers that may outlive it (bus intents, the
    // shortcut bridge, the application's state changes): nothing once it is gone.
    const auto currentEngine = [weak = std::weak_ptr<QVEngine>(engine)] { return weak.lock(); };
    // Speech: the launch defaults, then the one manager of the process.
    editor::SpeechManager::applyLaunchDefaults(*defaults);
    std::error_code noExecutable;
    editor::PermissionHelper permissionHelper(
        {*desktop.fileManager, *desktop.clipboard, *desktop.settings,
         std::filesystem::read_symlink("/proc/self/exe", noExecutable), std::nullopt});
    const std::weak_ptr<QVEngine> weakEngine = engine;
    // The coach's keys are read and written on the workers, so a slow
    // keyring never holds the window; the cloud voices read them on theirs.
    tovira::CoachSettingsStore coachSettings(
        *secrets, paths.coachFolder(), {}, tovira::CoachSettingsStore::sharedKeychainService,
        tovira::CoachSettingsStore::sharedKeychainAccount, platform::Offload{loop, loop});
    const editor::CloudSpeechServices cloudSpeech{
        *defaults, *secrets, http,
        [&coachSettings](tovira::CoachConfig::Provider provider) {
            return coachSettings.storedKey(provider);
        },
        editor::CloudSpeechHosts::fromDefaults(*defaults)};
    // The whisper route's models, recorder and transcriber; the cloud routes
    // record through it too.
    editor::WhisperManager whisperManager(
        {*defaults, loop, http, *speech.whisper, *speech.input, paths.speechSupportFolder()});
    // The coach that spoken and typed questions go to.
    platform::DesktopApplicationCatalog coachApplications;
    // The MCP server's approval socket: open once the application runs,
    // closed on the main thread as it ends. The coach's own tool calls ask
    // through it in this process.
    remote::MCPApprovalService approval(paths, *desktop.alerts, loop, notifications, loop);
    // The MCP tool policy and audit log as the editor's security area and the
    // policy picker show them.
    editor::SecurityManager mcpSecurity({paths, loop, *desktop.alerts});
    // How the audit lines fare, from the servers (through the approval
    // socket) and from the coach's tools here.
    const auto auditWriteChanged = [&mcpSecurity,
                                    &debugLog](const std::optional<std::string>& failure) {
        debugLog.write(mcp::auditWriteNotice(failure));
        mcpSecurity.setAuditWriteFailure(failure);
    };
    const auto serverAuditWrites = notifications.observe(
        remote::mcpAuditWriteDidChange, [&auditWriteChanged](const platform::UserInfo& info) {
            auditWriteChanged(platform::textValue(info, "failure"));
        });
    // The Zov Eziva agent's MCP tools, in-process: the user's policy, the
    // approval prompt here, audit lines that name "qivra-coach"; and the
    // trace of what it did.
    const mcp::MCPInProcessApprover coachApprover(approval, paths);
    mcp::ToolSeams coachToolSeams;
    coachToolSeams.accessibility = desktop.accessibility.get();
    coachToolSeams.workspace = &launch.workspace;
    coachToolSeams.windowServer = desktop.windowServer.get();
    coachToolSeams.screen = desktop.screen.get();
    coachToolSeams.keys = desktop.keySynth.get();
    coachToolSeams.clipboard = desktop.clipboard.get();
    coachToolSeams.pointer = desktop.pointer.get();
    CoachToolHost coachTools(
        {platform::processEnvironment(), paths, clock, monotonic, coachApprover, loop,
         coachToolSeams, [&debugLog](std::string_view warning) { debugLog.write(warning); },
         STDERR_FILENO,
         [&loop, &auditWriteChanged](const std::optional<std::string>& failure) {
             loop.post([&auditWriteChanged, failure] { auditWriteChanged(failure); });
         }});
    CoachAgentTraceRecorder agentTrace;
    app::ProductCoach productCoach(
        {loop, http, *defaults, notifications, coachApplications, coachSettings,
         [weakEngine] { return weakEngine.lock(); }, keys, paths.coachManualsFolder(),
         paths.coachCacheFolder(),
         // The editor's pointed control, else what the pointer
         // rests on in another application.
         [&] {
             return ResidentHelpResolver::resolve(pointerHelp.focus(2.0, loop.now()),
                                                  *uiObservation.observation);
         },
         &editorObservations},
        {coachTools.executor(), agentTrace, uiObservation, speech.permissions.get(),
         launch.workspace.ownBundleIdentifier()});
    // The one teach recorder: a recording outlives the editor window.
    editor::TeachRecorder teachRecorder(
        {*desktop.globalInput,
         launch.workspace,
         {*desktop.accessibility, launch.workspace, *desktop.windowServer, *desktop.pointer, loop,
          monotonic},
         clock,
         monotonic,
         loop,
         loop,
         productCoach.client(),
         [&coachSettings](auto use) {
             coachSettings.readKeyAgain();  // after a failed read
             coachSettings.whenKeyRead([&coachSettings, use] { use(coachSettings.config()); });
         }});
    // The files installed with the program (or their build-tree copies).
    const std::filesystem::path programData =
        platform::programDataFolder("/proc/self/exe", buildTree, buildProgramData);
    // The Skills area's packages, those installed with the program unless a
    // registry is configured (a mirror, a test server); the packages' pinned
    // digests decide what installs.
    const SkillManager skillManager(
        {paths.skillsFolder(), clock, http,
         SkillCatalogue::chosen(platform::processEnvironment()("QIVRA_SKILL_REGISTRY"),
                                programData)});
    // The speech panels, shown through the Qt Quick windows below.
    std::function<void(editor::ClipboardStaging)> presentClipboardStaging;
    std::function<void(bool)> showVoiceWakePanel;
    // Coach mode: spoken questions go to the coach, which polls for them.
    const auto observeForCoachMode = [&uiObservation] {
        uiObservation.keepPollingFor(app::ProductCoach::observationSpan);
    };
    editor::SpeechManager::Dependencies speechDependencies{
        *defaults,
        loop,
        *speech.synthesizer,
        *speech.output,
        *speech.permissions,
        *desktop.accessibility,
        permissionHelper,
        [&sync] { return sync.loadSpeechDictionary(); },
        observeForCoachMode,
        [weakEngine]() -> std::optional<double> {
            if (const auto live = weakEngine.lock())
                return live->dataStore->preferences->speechVolume;
            return std::nullopt;
        },
        editor::speech_settings::builtInUsageDescriptions(),
        &cloudSpeech};
    speechDependencies.recognizer = speech.recognizer.get();
    speechDependencies.audioInput = speech.input.get();
    speechDependencies.whisper = &whisperManager;
    speechDependencies.pushToTalkTap = speech.pushToTalkTap.get();
    speechDependencies.hotkeyRecording = &engine->hotkeyRecording();
    speechDependencies.keySynth = desktop.keySynth.get();
    speechDependencies.clipboard = desktop.clipboard.get();
    speechDependencies.workspace = &launch.workspace;
    speechDependencies.sounds = desktop.sounds.get();
    speechDependencies.alerts = desktop.alerts.get();
    speechDependencies.askCoach = [&productCoach](const std::string& question, auto done) {
        productCoach.ask(question, [done](auto reply, auto error) {
            done(editor::CoachAnswer{std::move(reply), std::move(error)});
        });
    };
    speechDependencies.presentClipboardStaging = [&](editor::ClipboardStaging staging) {
        if (presentClipboardStaging) presentClipboardStaging(std::move(staging));
    };
    speechDependencies.showVoiceWakePanel = [&](bool visible) {
        if (showVoiceWakePanel) showVoiceWakePanel(visible);
    };
    editor::SpeechManager speechManager(std::move(speechDependencies));
    // The session's microphones and speakers, for the Speech area and the
    // Audio pane.
    editor::AudioDeviceCenter audioDevices(*speech.devices, loop);

    app::EditorWindowPolicy editorWindows(*desktop.windows, loop, *defaults);
    // The installed manual opens in the user's browser, else in a window of
    // the product's own.
    app::ManualWindow manualWindow;
    const editor::Manual manual(
        launch.workspace, programData / "manual.html",
        [&manualWindow](const std::string& address) { manualWindow.show(address); });
    const auto openManual = [&] { manual.open(); };
    platform::SymbolIcons::installTheme();
    editor::SettingsWindowRouter settingsRouter(*defaults, *desktop.windows);
    // Brings the Preferences window up on the stored route.
    std::function<void()> showPreferences;
    editor::CanvasManager canvas(notifications, loop);
    // Every coach surface of the editor goes through it; a lesson a local
    // answer delivers goes on the canvas.
    editor::QivraCoachService coachService(productCoach.coach(), canvas);
    editor::EditorDataFlows editorData(engine, legacyReader, loop);
    // What the support report reads about the machine as it saves it.
    const editor::SetupProbes setupProbes{*desktop.accessibility,
                                          speech.permissions.get(),
                                          *desktop.desktopPermissions,
                                          *desktop.keyboardLayout,
                                          platform::operatingSystemDescription(),
                                          platform::machineArchitecture(),
                                          secrets};
    const auto requestAccessibility = [&uiObservation] {
        uiObservation.requestAccessibilityPermission();
    };
    // The mouse form's location picker covers the displays with it.
    platform::QtLocationOverlay locationOverlay;
    const auto makeEditor = [&](platform::FilePanels& filePanels) {
        editor::EditorViewModel::Dependencies dependencies{
            engine,
            editorLinks,
            notifications,
            loop,
            *defaults,
            *desktop.windows,
            launch.workspace,
            manual,
            settingsRouter,
            {canvas, editorObservations, &productCoach.coach(), &coachService,
             desktop.clipboard.get()},
            editorData,
            filePanels,
            *desktop.recorderKeys,
            keys,
            [&] { showPreferences(); },
            [] { return QPointF(QCursor::pos()); },
            [&] { editor::requestSupportReport(*defaults, settingsRouter, notifications); }};
        // The editor's areas and controls tell the coach what the pointer is over.
        dependencies.pointerHelp = &pointerHelp;
        dependencies.sessionLimit = sessionLimit;
        dependencies.observation = &uiObservation.observation;
        dependencies.forms.scripts = desktop.scripts.get();
        dependencies.forms.overlay = &locationOverlay;
        dependencies.forms.screen = desktop.screen.get();
        // Windows are measured as the mouse command measures them when it runs.
        dependencies.forms.targetWindowFrame = [&](std::int64_t coordSystem) {
            return plugins::workspaceTargetWindowFrame(launch.workspace, engine->frontApplication(),
                                                       coordSystem);
        };
        dependencies.forms.soundFolders = platform::systemSoundFolders(paths);
        dependencies.forms.settings = desktop.settings.get();
        dependencies.forms.shortcuts = systemShortcuts.get();
        dependencies.forms.background = &loop;
        dependencies.onboarding.emplace(editor::OnboardingModel::Dependencies{
            loop, *defaults, *desktop.loginItems, engine,
            [&setupProbes] { return setupProbes.accessibility.isTrusted(); }, requestAccessibility,
            [&speechManager](std::function<void(std::string)> told) {
                speechManager.requestPermissions(std::move(told));
            }});
        dependencies.speech.emplace(editor::SpeechPanelModel::Dependencies{
            speechManager, *defaults, editor::preferencesBinding(engine),
            [&settingsRouter](PreferencesTab tab) { settingsRouter.open(tab); },
            [&sync] { return sync.loadSpeechDictionary(); },
            [&sync](const std::vector<editor::SpeechCorrection>& entries) {
                return sync.saveSpeechDictionary(entries);
            },
            &audioDevices});
        dependencies.teach.emplace(editor::TeachServices{teachRecorder, uiObservation});
        dependencies.skills.emplace(editor::SkillsServices{skillManager, loop});
        dependencies.security = &mcpSecurity;
        return std::make_unique<editor::EditorViewModel>(std::move(dependencies));
    };
    // Updates: a package manager's copy gets them from there, any other copy
    // from its source tree.
    std::unique_ptr<platform::InstallLocation> installLocation;
    std::unique_ptr<platform::Updater> updater;
    if (backend == platform::Backend::Simulated) {
        installLocation = std::make_unique<platform::SimInstallLocation>(
            std::filesystem::temp_directory_path() / "qivra-simulated" / "qivra-pro",
            std::filesystem::path());
        updater = std::make_unique<platform::SimUpdater>();
    } else {
        installLocation = std::make_unique<platform::ProcessInstallLocation>();
        updater = std::make_unique<platform::PackageManagerUpdater>(
            *installLocation, *desktop.alerts,
            platform::PackageManagerUpdater::BuildTrees{buildSourceTree, buildTree});
    }
    app::UpdaterNotificationForwarder updaterForwarder(
        *updater, notifications, engine->dataStore->preferences->checkForUpdates);
    app::CheckForUpdatesViewModel checkForUpdates(*updater, notifications);
    // The editor window and the speech panels: their module is loaded, and
    // they are made, when the first of them shows.
    std::unique_ptr<app::QuickWindows> quickWindows;
    const auto windows = [&]() -> app::QuickWindows& {
        if (!quickWindows) {
            const app::QuickWindowsContext context{
                makeEditor,
                [&] {
                    editorWindows.windowWillClose("Qivra Pro - Editor", [&engine] {
                        engine->commitPendingEditsAndPersist();
                    });
                },
                *desktop.clipboard, speechManager,
                [&](platform::FilePanels& filePanels) {
                    const editor::SupportReportExportModel::Dependencies report{
                        engine,
                        *defaults,
                        notifications,
                        filePanels,
                        *desktop.fileManager,
                        clock,
                        [&] { return editor::readMachineFacts(setupProbes); },
                        false,
                        [] { return platform::AppPaths::documentsFolder(); }};
                    editor::PreferencesViewModel::Dependencies dependencies{
                        engine, *defaults,           loop,  launch.workspace,
                        manual, *desktop.loginItems, report};
                    dependencies.permissions.emplace(editor::PermissionsPrefsModel::Dependencies{
                        loop, editor::permissionProbes(setupProbes),
                        [&uiObservation] { uiObservation.requestScreenRecordingPermission(); },
                        requestAccessibility,
                        [&speechManager](std::function<void()> done) {
                            speechManager.ensureListeningPermissions(
                                true, [done = std::move(done)](bool) { done(); });
                        },
                        permissionHelper});
                    dependencies.diagnostics.emplace(editor::DiagnosticsModel::Dependencies{
                        engine,
                        loop,
                        *defaults,
                        [&setupProbes] { return editor::probeDiagnostics(setupProbes); },
                        *desktop.settings,
                        requestAccessibility,
                        [&speechManager] { return *speechManager.pushToTalkActive; },
                        [&speechManager] { return *speechManager.voiceWakeActive; },
                        {permissionHelper.currentAppURL().parent_path(),
                         platform::AppPaths::homeFolder()},
                        paths.localDataFolder(),
                        report});
                    dependencies.notifications = &notifications;
                    dependencies.security = &mcpSecurity;
                    dependencies.coach.emplace(editor::CoachPrefsModel::Services{
                        coachSettings, productCoach.onDeviceRuntime(), productCoach.manuals(),
                        agentTrace, *desktop.clipboard, notifications, filePanels});
                    dependencies.speech.emplace(
                        editor::PreferencesViewModel::Dependencies::SpeechPanes{
                            speechManager, audioDevices, *secrets, desktop.settings.get(), &loop,
                            &whisperManager});
                    return std::make_unique<editor::PreferencesViewModel>(std::move(dependencies));
                },
                &checkForUpdates,
                // The AI Coach area: the product's coach, its texts, the
                // coach tab of the preferences and the online guide.
                [&]() -> std::unique_ptr<QObject> {
                    auto host = editor::AICoachViewModel::workspaceHost(
                        app::productCoachBranding(),
                        {coachService, canvas, settingsRouter, manual});
                    return std::make_unique<tovira::CoachWorkspaceModel>(
                        productCoach.coach(), std::move(host), loop, loop, launch.workspace);
                },
                &coachApplications, defaults.get(), desktop.screen.get(), releaseIdleMemory};
            quickWindows.reset(
                windowsModule.entry<app::MakeQuickWindows>(app::makeQuickWindowsSymbol)(context));
        }
        return *quickWindows;
    };
    presentClipboardStaging = [&windows](editor::ClipboardStaging staging) {
        windows().presentClipboardStaging(std::move(staging));
    };
    showVoiceWakePanel = [&windows, &quickWindows](bool visible) {
        // Hiding a panel never shown loads nothing.
        if (visible || quickWindows) windows().showVoiceWakePanel(visible);
    };
    editorWindows.openEditorWindowHook = [&windows] { windows().openEditor(); };
    showPreferences = [&] {
        desktop.windows->setActivationPolicy(platform::ActivationPolicy::Regular);
        windows().openPreferences();
        desktop.windows->activateApplication();
    };
    // Every route to a pane works from the start, with or without the editor.
    settingsRouter.install([&](PreferencesTab) { showPreferences(); });

    // Start-up and shutdown in their fixed order; every quit ends the loop
    // through the delegate, and the loop's end runs the shutdown once.
    const app::MenuActions::Speech speechSwitches{
        [&speechManager] { return *speechManager.isListening; },
        [&speechManager] { return *speechManager.voiceWakeActive; },
        [&speechManager] { speechManager.handlePluginAction("toggleListen", {}); },
        [&speechManager] { speechManager.handlePluginAction("toggleWake", {}); }};
    // Notices the desktop's notification server shows, else the tray; the
    // debug log keeps one that neither could show.
    std::unique_ptr<platform::DesktopNotifier> notifier;
    if (backend == platform::Backend::Simulated)
        notifier = std::make_unique<platform::SimDesktopNotifier>();
    else
        notifier = std::make_unique<platform::FreedesktopNotifier>(
            [&statusBar = launch.statusBar, &debugLog](const platform::DesktopNotice& notice) {
                if (!statusBar.showMessage(notice.title, notice.body))
                    debugLog.write("No notification server or tray showed: " + notice.title +
                                   " — " + notice.body);
            });
    app::QivraAppDelegate delegate(
        {*defaults, loop, notifications, launch.bus, launch.statusBar, *desktop.alerts, *notifier,
         editorWindows, legacyDetector, [weakEngine] { return weakEngine.lock(); },
         [&] { showPreferences(); }, openManual,
         [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); },
         [&debugLog](const std::string& line) { debugLog.write(line); }, &keys,
         [&speechManager](const std::string& action, const platform::UserInfo& info) {
             speechManager.handlePluginAction(action, info);
             return std::optional<std::string>();
         },
         speechSwitches, releaseIdleMemory});
    delegate.connectEngine(*engine);
    delegate.willFinishLaunching();
    auto& launched = delegate.didFinishSteps();
    auto& ending = delegate.willTerminateSteps();
    launched.add(app::QivraAppDelegate::step::cloudMonitoring, [&sync] { sync.startMonitoring(); });
    // The live guide: the overlay (its window drawn by the Qt Quick module),
    // the spoken guide and Super+Alt+E.
    app::CentreGuideObservation guideObservation(uiObservation);
    app::LiveGuide liveGuide(
        {loop,
         loop,
         *defaults,
         notifications,
         guideObservation,
         *desktop.screen,
         {[&speechManager](const std::string& text) { speechManager.speakGuideNarration(text); },
          [&speechManager] { speechManager.stopSpeaking(); }},
         *desktop.explainTap,
         engine->hotkeyRecording(),
         agentTrace,
         [&productCoach](const std::string& request) { return productCoach.localAnswer(request); },
         [&productCoach](const std::string& question, auto reply) {
             productCoach.ask(question, [reply](auto text, auto) { reply(std::move(text)); });
         },
         [&windows] { return windows().makeGuideOverlay(); },
         [&debugLog](const std::string& line) { debugLog.write(line); }});
    launched.add(app::QivraAppDelegate::step::guidePreferenceObserver,
                 [&] { liveGuide.observePreferences(); });
    launched.add(app::QivraAppDelegate::step::guideSetupObserver,
                 [&] { liveGuide.observeSetupRequests(); });
    // Linux never offers to move the program: an install lies in place,
    // and any other copy is two files a move would split.
    launched.add(app::QivraAppDelegate::step::readOnboarding, [&] {
        const auto place = installLocation->place();
        debugLog.write("Running from " + place.program.string() +
                       (place.installed ? " (installed)" : " (not installed)"));
    });
    launched.add(app::QivraAppDelegate::step::guideOverlay, [&] {
        liveGuide.startOverlay();
        // The overlay covers every screen, whichever come and go.
        const auto follow = [&liveGuide](QScreen* screen) {
            QObject::connect(screen, &QScreen::geometryChanged,
                             [&liveGuide] { liveGuide.overlay().refreshLayout(); });
        };
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        QObject::connect(&application, &QGuiApplication::screenAdded,
                         [&liveGuide, follow](QScreen* screen) {
                             follow(screen);
                             liveGuide.overlay().refreshLayout();
                         });
        QObject::connect(&application, &QGuiApplication::screenRemoved,
                         [&liveGuide] { liveGuide.overlay().refreshLayout(); });
    });
    launched.add(app::QivraAppDelegate::step::explainHotkey,
                 [&] { liveGuide.applyExplainSwitch(); });
    ending.add(app::QivraAppDelegate::endStep::guideOverlay, [&] { liveGuide.orderOut(); });
    ending.add(app::QivraAppDelegate::endStep::observation, [&] { uiObservation.stop(); });
    // Push-to-talk and Voice Wake come back as they were, never prompting.
    launched.add(app::QivraAppDelegate::step::speech, [&speechManager] {
        speechManager.restoreHotkeyIfNeeded();
        speechManager.restoreVoiceWakeIfNeeded();
    });
    launched.add(app::QivraAppDelegate::step::resignActiveObserver, [&] {
        QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                         [&speechManager, &currentEngine](Qt::ApplicationState state) {
                             const auto current = currentEngine();
                             if (state == Qt::ApplicationInactive && current)
                                 current->commitPendingEditsAndPersist();
                             // Trust may have arrived while we were away.
                             if (state == Qt::ApplicationActive)
                                 speechManager.retryHotkeyAfterPermissionChange();
                         });
    });

    // The intents and links other processes of the user send over the bus.
    app::AppIntents intents(
        currentEngine,
        {[&] { desktop.windows->activateApplication(); },
         [&](const std::string& link) { engine->urlSchemeHandler().handle(link); },
         [&] { editorWindows.showEditorWindow(); }},
        sessionLimit);
    app::ProductBus productBus(
        launch.bus, intents,
        {[&](const std::string& link) { engine->urlSchemeHandler().handle(link); },
         [&](std::optional<std::string> token, std::function<void(bool)> done) {
             engine->urlSchemeHandler().checkToken(std::move(token), std::move(done));
         }});

    // The bolt's Quit writes pending edits and stops the engine first.
    const app::MenuActions menuActions{
        [&engine](EntityID id) { engine->runShortcut(id); },
        [&engine](EntityID id) { engine->runAction(id); },
        [&engine] { *engine->isRunning ? engine->stop() : engine->start(); },
        [&] { editorWindows.showEditorWindow(); },
        openManual,
        [&] { showPreferences(); },
        [&] {
            engine->commitPendingEditsAndPersist();
            engine->stop();
            delegate.terminate();
        },
        &keys,
        speechSwitches,
        [&] { return app::runningApplicationEntries(launch.workspace); }};
    boltMenu = [&] {
        auto state = app::engineStateOf(engine);
        state.sessionLimit = sessionLimit;
        auto entries = app::buildExtraMenu(*engine->dataStore, state, menuActions);
        if (const auto waiting = keyringGate.waiting())
            entries.insert(entries.begin(), {platform::MenuEntry::label(*waiting),
                                             platform::MenuEntry::separator()});
        return entries;
    };
    launch.statusBar.refreshMenu(bolt);
    // A StatusNotifier host shows the menu as last filled: the Speech
    // entries follow the states they show.
    speechManager.isListening.stream().subscribe(
        [&launch, bolt](bool) { launch.statusBar.refreshMenu(bolt); });
    speechManager.voiceWakeActive.stream().subscribe(
        [&launch, bolt](bool) { launch.statusBar.refreshMenu(bolt); });
    launch.watchShutdownSignals([&delegate] { delegate.terminate(); });
    // The shortcut bridge socket: opened after the approval socket, closed
    // before it.
    remote::MCPBridgeService bridge(paths, loop, remote::engineLookup(currentEngine), &debugLog);
    launched.add(app::QivraAppDelegate::step::mcpServices, [&approval, &bridge] {
        approval.start();
        bridge.start();
    });
    ending.add(app::QivraAppDelegate::endStep::mcpServices, [&approval, &bridge] {
        bridge.stop();
        approval.stop();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&delegate, &keyringGate, &laterAlerts] {
                         laterAlerts.quitting();
                         // Workers waiting for the keyring give up, so the quit never waits on it.
                         keyringGate.close();
                         delegate.willTerminate();
                     });
    loop.post([&delegate] { delegate.didFinishLaunching(); });
    std::cerr << "Qivra Pro " << productVersion << " on " << sync.activeDirectory().string() << " ("
              << platform::backendName(backend) << " platform)\n";
    const int status = QApplication::exec();
    // Commands still running on workers use the engine and the seams: let
    // them end while everything they use is still here.
    loop.finishWorkers();
    return status;
}

// `qivra-pro --mcp-token`: the token to put in an MCP client's configuration.
int printMCPToken() {
    const auto secrets = platform::makeSecretStore(platform::selectedBackend());
    QivraKeychain keychain(*secrets);
    return app::printMCPToken(keychain, platform::AppPaths::fromEnvironment(), std::cout,
                              std::cerr);
}

}  // namespace

extern "C" int qivraProRunApplication(qivra::app::Launch& launch) {
    return runApplication(launch);
}

extern "C" int qivraProPrintMCPToken() {
    return printMCPToken();
}
