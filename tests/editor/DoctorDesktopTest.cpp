#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/diagnostics/DiagnosticsModel.h"
#include "editor/diagnostics/SetupProbes.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxDesktopPermissions.h"
#include "platform/linux/LinuxSpeechPermissionProbe.h"
#include "platform/linux/OperatingSystem.h"
#include "platform/linux/PulseAudio.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechTools.h"
#include "tests/engine/EngineSession.h"

namespace qivra::editor {
namespace {

// The setup checks over this session's own backends: an X display with the
// accessibility bus, and no sound server.
class DoctorDesktopTest : public testing::EngineSession {
protected:
    DoctorDesktopTest() { setenv("PULSE_SERVER", ("unix:" + (root / "none").string()).c_str(), 1); }

    platform::AtspiAccessibility accessibility;
    platform::PulseAudioDevices devices;
    platform::SimSpeechRecognizer recognizer;
    platform::LinuxSpeechPermissionProbe speech{devices, recognizer};
    platform::LinuxDesktopPermissions desktop;
    platform::XkbKeyboardLayout keyboard;
    SetupProbes probes{accessibility,
                       &speech,
                       desktop,
                       keyboard,
                       platform::operatingSystemDescription(),
                       platform::machineArchitecture()};
    platform::SimSettingsOpener settings;
    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
};

TEST_F(DoctorDesktopTest, TheRowsMatchTheSession) {
    DataStore store;
    Shortcut shortcut;
    shortcut.id = 1;
    store.shortcuts.push_back(shortcut);
    startEngine(store);
    DiagnosticsModel model({engine,
                            loop,
                            defaults,
                            [this] { return probeDiagnostics(probes); },
                            settings,
                            {},
                            [] { return false; },
                            [] { return false; },
                            {root / "app", root / "home", root / "system"},
                            root / "data",
                            {engine, defaults, notifications, panels, fileManager, loop,
                             [this] { return readMachineFacts(probes); }, false}});
    model.runAllChecks();
    loop.advanceBy(DiagnosticsModel::runDelay);
    ASSERT_TRUE(loop.runUntil([&] { return !model.isRunning(); }, std::chrono::seconds(30)));
    ASSERT_EQ(model.checks().size(), 11u);
    const auto& checks = model.checks();
    EXPECT_EQ(checks[0].name, "Accessibility Permission");
    EXPECT_TRUE(checks[0].passed) << checks[0].detail;
    EXPECT_EQ(checks[1].name, "Microphone Permission");
    EXPECT_FALSE(checks[1].passed);
    EXPECT_EQ(checks[1].detail, platform::noSoundServerMessage);
    EXPECT_TRUE(checks[3].passed) << "the display's root window reads";

    // The support report records the same session.
    const auto facts = readMachineFacts(probes);
    EXPECT_TRUE(facts.accessibilityGranted);
    EXPECT_EQ(facts.keyboardLayoutID, keyboard.currentLayoutID().value_or("unknown"));
    EXPECT_NE(facts.keyboardLayoutID, "unknown");
    EXPECT_EQ(facts.architecture, platform::machineArchitecture());
}

}  // namespace
}  // namespace qivra::editor
