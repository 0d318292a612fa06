#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <cstdlib>
#include <stdexcept>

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
#include "tests/editor/QmlWindows.h"
#include "tests/editor/QtEngineSession.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/XTestPointer.h"

namespace qivra::editor {
namespace {

// The setup checks over this session's own backends: an X display with the
// accessibility bus (assistive technologies on), and no sound server.
class DoctorDesktopTest : public testing::QtEngineSession {
protected:
    DoctorDesktopTest() {
        if (!bus.ready()) throw std::runtime_error("the accessibility bus did not start");
        setenv("PULSE_SERVER", ("unix:" + (root / "none").string()).c_str(), 1);
        testing::ensureGuiApplication();
    }
    std::unique_ptr<DiagnosticsModel> make() {
        return std::make_unique<DiagnosticsModel>(DiagnosticsModel::Dependencies{
            engine,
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
    }
    bool finished(DiagnosticsModel& model) {
        return loop.runUntil(
            [&] {
                testing::QmlWindows::settle();
                return !model.isRunning();
            },
            std::chrono::seconds(30));
    }

    testing::AccessibilityBus bus;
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
    const auto made = make();
    auto& model = *made;
    model.runAllChecks();
    loop.advanceBy(DiagnosticsModel::runDelay);
    ASSERT_TRUE(finished(model));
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

// The checks' window on the X server, driven with XTEST as a person would:
// "Export Support Report…", "Save Report…", a file chosen, the file written.
TEST_F(DoctorDesktopTest, APersonSavesASupportReportFromTheChecksWindow) {
    const testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    startEngine({});
    const auto model = make();
    testing::QmlWindows qml;
    qml.context().setContextProperty("doctor", model.get());
    QQuickWindow* window = qml.load("DoctorHarness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    ASSERT_TRUE(testing::eventually([&] { return window->isExposed(); }));
    loop.advanceBy(DiagnosticsModel::runDelay);
    ASSERT_TRUE(finished(*model));
    const auto find = [&](const char* name) {
        return testing::QmlWindows::findItem(window->contentItem(), name);
    };
    testing::XTestPointer pointer;
    ASSERT_NE(find("exportSupportReport"), nullptr);
    pointer.click(testing::screenCentre(find("exportSupportReport")));
    ASSERT_TRUE(testing::eventually([&] { return model->supportReport()->sheetShown(); }));
    // The dialog is a window of its own, over the checks' window.
    QQuickWindow* dialog = nullptr;
    QQuickItem* save = nullptr;
    ASSERT_TRUE(testing::eventually([&] {
        dialog = testing::QmlWindows::shownWindow("supportReportSheet");
        save =
            dialog ? testing::QmlWindows::findItem(dialog->contentItem(), "saveReport") : nullptr;
        return save != nullptr && save->isVisible() && save->width() > 0 && dialog->isExposed();
    }));
    EXPECT_NE(dialog, window);
    EXPECT_EQ(dialog->transientParent(), window);
    EXPECT_EQ(find("saveReport"), nullptr) << "nothing of the dialog in the checks' window";
    pointer.click(testing::screenCentre(save));
    ASSERT_TRUE(testing::eventually([&] { return panels.openPanels() == 1; }));
    const auto file = root / "Qivra-Support-Report.json";
    ASSERT_TRUE(panels.choose(file));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(model->supportReport()->closeTitle(), "Done");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
