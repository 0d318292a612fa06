#pragma once

#include <QQuickWindow>
#include <optional>

#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "editor/preferences/PreferencesViewModel.h"
#include "editor/preferences/PreferencesWindowHost.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimScreen.h"
#include "tests/editor/HostedWindowFixture.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::testing {

// The whole Preferences window, offscreen, on an engine started on a store,
// with the AI Coach pane's services and, when given, the Speech and Audio
// panes'.
class OpenPreferencesWindowFixture
    : public HostedWindowFixture<QtEngineSession, editor::PreferencesWindowHost> {
protected:
    // The window goes before the services below that it shows.
    ~OpenPreferencesWindowFixture() override { host.reset(); }

    QQuickWindow& openWindow(const DataStore& store) {
        ensureGuiApplication();
        startEngine(store);
        host = std::make_unique<editor::PreferencesWindowHost>(qml.engine(), nullptr, [this] {
            editor::PreferencesViewModel::Dependencies dependencies{
                engine,
                defaults,
                loop,
                workspace,
                manual,
                loginItems,
                editor::SupportReportExportModel::Dependencies{
                    engine, defaults, notifications, panels, fileManager, loop,
                    [] { return editor::SupportMachineFacts{}; }}};
            dependencies.coach.emplace(editor::CoachPrefsModel::Services{
                coachSettings, onDevice, manuals, trace, clipboard, notifications, panels});
            if (speechPanes) dependencies.speech.emplace(*speechPanes);
            return std::make_unique<editor::PreferencesViewModel>(std::move(dependencies));
        });
        // As the application keeps it: its place in the defaults, on `screen`.
        host->keepPlace(defaults, screen, "Preferences");
        qml.open(*host);
        settle();
        return *host->window();
    }
    // Shows the pane of tab `route` and saves the window as <name>.png.
    void show(int route, const QString& name) {
        defaults.setValue(AppPreferenceKeys::selectedPreferencesTab, route);
        settle();
        QmlWindows::screenshot(*host->window(), name);
    }

    platform::SimLoginItems loginItems;
    platform::SimFilePanels panels;
    tovira::UnsupportedOnDeviceRuntime onDevice;
    tovira::CoachSettingsStore coachSettings{keyring, root / "coach", tovira::PlatformVersion{},
                                             "com.halvane.tovira", "coach-api-key"};
    platform::SimApplicationCatalog applications{{}};
    CoachManualLibrary manuals{root / "manuals", notifications, loop, applications};
    CoachAgentTraceRecorder trace;
    platform::SimFileManager fileManager;
    platform::SimScreen screen;
    // The Speech and Audio panes' services; none: their stand-ins show.
    std::optional<editor::PreferencesViewModel::Dependencies::SpeechPanes> speechPanes;
};

}  // namespace qivra::testing
