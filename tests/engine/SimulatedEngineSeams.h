#pragma once

#include <filesystem>

#include "engine/CloudSyncManager.h"
#include "engine/DebugLog.h"
#include "engine/GlobalUIObservationCenter.h"
#include "engine/QVEngine.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimIconProvider.h"
#include "platform/sim/SimJavaScriptRuntime.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimPanelHost.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimScreen.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSoundPlayer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimSystemEvents.h"
#include "platform/sim/SimTextMeasurer.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimulatedCloudStorage.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// What must outlive an engine's seams: the folder they write into, and the
// keyring the loop's workers may still be using while the seams go. Listed
// as a base before SimulatedEngineSeams.
struct EngineSeamsRoot {
    TempFolder root;
    platform::SimulatedSecretStore keyring;
};

// Everything an engine needs, simulated, with its files below `root`. The
// keyring is left to the test, which may use a simulated or a real one.
struct SimulatedEngineSeams {
    explicit SimulatedEngineSeams(const std::filesystem::path& root) : seamsRoot(root) {}

    QVEngine::Dependencies dependencies(platform::SecretStore& keyring,
                                        LegacyAppDetector& legacyDetector) {
        QVEngine::Dependencies made{loop,
                                    sync,
                                    keyring,
                                    defaults,
                                    clipboard,
                                    alerts,
                                    eventTap,
                                    keySynth,
                                    workspace,
                                    accessibility,
                                    sounds,
                                    debugLog,
                                    legacyReader,
                                    legacyDetector,
                                    notifications,
                                    scripts,
                                    *javaScriptRuntime,
                                    pointer,
                                    *processes,
                                    keyMap};
        made.systemEvents = &systemEvents;
        made.http = http;
        made.palettes = &palettes;
        made.uiObservation = &uiObservation;
        return made;
    }

    std::filesystem::path seamsRoot;
    platform::VirtualTimeLoop loop;
    platform::SimulatedCloudStorage storage;
    CloudSyncManager sync{storage, platform::AppPaths::rootedAt(seamsRoot), loop};
    platform::InMemoryUserDefaults defaults;
    platform::SimClipboard clipboard{loop};
    platform::SimAlertPresenter alerts{loop};
    platform::SimEventTap eventTap{loop};
    platform::SimKeySynth keySynth{loop};
    platform::SimPointerSynth pointer{loop};
    platform::SimWorkspace workspace;
    platform::SimAccessibility accessibility;
    platform::SimSoundPlayer sounds;
    DebugLog debugLog{seamsRoot / "logs", loop};
    LegacyPlistReader legacyReader;
    LegacyAppDetector detector{workspace};
    platform::NotificationCenter notifications;
    platform::SimScriptHost scripts;
    platform::SimSystemEvents systemEvents;
    // The network probe's client; none: every probe reads as lost.
    platform::HttpClient* http = nullptr;
    platform::SimJavaScriptRuntime javaScript;
    platform::SimPanelHost panels;
    platform::SimScreen screen;
    platform::SimTextMeasurer text;
    platform::SimIconProvider icons;
    PaletteSeams palettes{panels, screen, text, icons, pointer};
    // What the engine evaluates JavaScript with; a test may hand in Qt's.
    platform::JavaScriptRuntime* javaScriptRuntime = &javaScript;
    platform::SimProcessRunner simulatedProcesses;
    // What runs external programs; a test may hand in the real runner.
    const platform::ProcessRunner* processes = &simulatedProcesses;
    // Starts as a US layout: key 40 is K, 38 is J.
    std::shared_ptr<platform::SimulatedKeyboardLayout> keyboardLayout =
        std::make_shared<platform::SimulatedKeyboardLayout>();
    KeyCodeMap keyMap{keyboardLayout};
    platform::SimWindowServer windows;
    platform::SimDesktopPermissions desktopPermissions;
    platform::SimSettingsOpener settingsPanes;
    platform::SteadyClock monotonic;
    GlobalUIObservationCenter uiObservation{{accessibility, desktopPermissions, workspace, windows,
                                             pointer, loop, monotonic, debugLog, &settingsPanes}};
};

}  // namespace qivra::testing
