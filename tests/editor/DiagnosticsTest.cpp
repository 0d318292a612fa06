#include <gtest/gtest.h>

#include <fstream>

#include "editor/diagnostics/DiagnosticsModel.h"
#include "editor/diagnostics/SetupProbes.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::editor {
namespace {

void touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
}

class DiagnosticsTest : public testing::QtEngineSession {
protected:
    DiagnosticsTest() { readings = granted(); }

    static DiagnosticReadings granted() { return {true, true, "", true, "", true}; }
    static DataStore storeWith(std::size_t shortcuts, std::size_t commands) {
        DataStore store;
        for (std::size_t i = 0; i < shortcuts; ++i) {
            Shortcut shortcut;
            shortcut.id = static_cast<std::uint32_t>(i + 1);
            store.shortcuts.push_back(shortcut);
        }
        for (std::size_t i = 0; i < commands; ++i) {
            Action action;
            action.id = static_cast<std::uint32_t>(i + 1);
            store.actions.push_back(action);
        }
        return store;
    }
    std::unique_ptr<DiagnosticsModel> make() {
        return std::make_unique<DiagnosticsModel>(
            DiagnosticsModel::Dependencies{engine,
                                           loop,
                                           defaults,
                                           [this] { return readings; },
                                           settings,
                                           [this] { ++accessibilityRequests; },
                                           [] { return false; },
                                           [] { return false; },
                                           {program, home, root.path() / "system"},
                                           "/home/u/.local/share/qivra-pro/store",
                                           {engine, defaults, notifications, panels, fileManager,
                                            loop, [] { return SupportMachineFacts{}; }, true}});
    }
    // One run, to its end.
    void run(DiagnosticsModel& model) {
        model.runAllChecks();
        loop.advanceBy(DiagnosticsModel::runDelay);
        loop.runUntil([&] { return !model.isRunning(); }, std::chrono::seconds(1));
    }
    const DiagnosticCheck& named(const DiagnosticsModel& model, const std::string& name) {
        for (const auto& check : model.checks())
            if (check.name == name) return check;
        throw std::runtime_error("no check " + name);
    }

    DiagnosticReadings readings;
    std::filesystem::path program = root.path() / "install" / "app";
    std::filesystem::path home = root.path() / "home";
    platform::SimSettingsOpener settings;
    platform::SimFilePanels panels;
    platform::SimFileManager fileManager;
    int accessibilityRequests = 0;
};

TEST_F(DiagnosticsTest, BeforeARunNothingIsCountedAndARunEndsAfterItsDelay) {
    startEngine(storeWith(1, 1));
    const auto model = make();
    EXPECT_EQ(model->summaryTitle(), "0 of 0 Checks Passed");
    EXPECT_EQ(model->issuesBadge(), "");
    EXPECT_EQ(model->lastRunText(), "");
    EXPECT_FALSE(model->allPassed());

    model->runAllChecks();
    EXPECT_TRUE(model->isRunning());
    loop.advanceBy(DiagnosticsModel::runDelay - std::chrono::milliseconds(10));
    EXPECT_TRUE(model->checks().empty());
    loop.advanceBy(std::chrono::milliseconds(10));
    loop.runUntil([&] { return !model->isRunning(); }, std::chrono::seconds(1));
    EXPECT_EQ(model->checks().size(), 11u);
    EXPECT_TRUE(model->lastRunText().startsWith("Last run "));
    // The support report's copy here never answers the application's request.
    defaults.setValue(SupportReportExportModel::pendingKey, true);
    model->supportReport()->appeared();
    EXPECT_FALSE(model->supportReport()->sheetShown());
}

TEST_F(DiagnosticsTest, TheSummaryCountsWhatFailed) {
    struct Case {
        const char* what;
        std::function<void(DiagnosticReadings&)> change;
        bool mcp;
        QString title;
        QString badge;
    };
    const Case cases[] = {
        {"all granted", [](auto&) {}, true, "All Checks Passed", ""},
        {"no capture source", [](auto& r) { r.microphoneGranted = false; }, true,
         "9 of 11 Checks Passed", "2 issues"},
        {"no MCP program", [](auto&) {}, false, "10 of 11 Checks Passed", "1 issue"},
        {"no accessibility bus", [](auto& r) { r.accessibilityGranted = false; }, true,
         "9 of 11 Checks Passed", "2 issues"},
    };
    startEngine(storeWith(1, 1));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        readings = granted();
        row.change(readings);
        std::filesystem::remove_all(program);
        if (row.mcp) touch(program / "QivraProMCP");
        const auto model = make();
        run(*model);
        EXPECT_EQ(model->summaryTitle(), row.title);
        EXPECT_EQ(model->issuesBadge(), row.badge);
        for (const auto& row : model->checkList()) {
            const auto check = row.toMap();
            if (check["passed"].toBool()) {
                EXPECT_FALSE(check["hasFix"].toBool());
            }
        }
    }
}

TEST_F(DiagnosticsTest, TheDetailsSayWhatWasFound) {
    readings.microphoneGranted = false;
    readings.microphoneRemedy = "No capture source. Connect a microphone.";
    readings.speechRecognitionGranted = false;
    readings.speechRecognitionRemedy = "Install the speech model.";
    touch(home / "bin" / "QivraProMCP");
    startEngine(storeWith(1, 1));
    const auto model = make();
    run(*model);
    EXPECT_EQ(named(*model, "Microphone Permission").detail, readings.microphoneRemedy);
    EXPECT_EQ(named(*model, "Speech Recognition Permission").detail,
              readings.speechRecognitionRemedy);
    EXPECT_EQ(named(*model, "DataStore").detail, "Loaded with 1 shortcut and 1 action.");
    EXPECT_EQ(named(*model, "Screen Capture").detail,
              "Available. Screenshots and screen capture work.")
        << "Linux asks no permission to read the screen";
    EXPECT_EQ(named(*model, "MCP Bridge Binary").detail,
              "Found at " + (home / "bin" / "QivraProMCP").string() + ".");
    EXPECT_EQ(named(*model, "Cloud Sync").detail,
              "No cloud drive on Linux. Data is stored locally in "
              "/home/u/.local/share/qivra-pro/store.");
    EXPECT_EQ(named(*model, "Engine Status").detail, engine->hotkeyMonitoringDetail());
    for (const auto& check : model->checks())
        EXPECT_EQ(check.detail.find("System Settings"), std::string::npos) << check.name;
}

TEST_F(DiagnosticsTest, AnEmptyStoreAndAStoppedEngineFail) {
    startEngine({});
    engine->stop();
    loop.runUntilIdle();
    const auto model = make();
    run(*model);
    EXPECT_EQ(named(*model, "DataStore").detail, "Loaded with 0 shortcuts and 0 actions.");
    EXPECT_TRUE(named(*model, "DataStore").passed);
    EXPECT_FALSE(named(*model, "Loaded Entities").passed);
    EXPECT_EQ(named(*model, "Loaded Entities").detail,
              "0 shortcuts, 0 actions, 0 launchers, 0 contexts.");
    EXPECT_FALSE(named(*model, "Engine Status").passed);
    EXPECT_EQ(named(*model, "Engine Status").detail,
              "Engine is stopped. Click Start in the toolbar to activate shortcuts.");
    EXPECT_EQ(named(*model, "MCP Bridge Binary").detail, mcpNotFoundDetail);
}

TEST_F(DiagnosticsTest, AChangeOfTheKeyboardMonitoringRunsTheChecks) {
    startEngine(storeWith(1, 0));
    const auto model = make();
    engine->stop();
    loop.runUntilIdle();
    EXPECT_TRUE(model->isRunning());
    loop.advanceBy(DiagnosticsModel::runDelay);
    loop.runUntil([&] { return !model->isRunning(); }, std::chrono::seconds(1));
    ASSERT_EQ(model->checks().size(), 11u);
    EXPECT_FALSE(named(*model, "Engine Status").passed);
}

TEST_F(DiagnosticsTest, AFixThatCannotOpenItsPageSaysWhy) {
    readings.microphoneGranted = false;
    readings.accessibilityGranted = false;
    startEngine(storeWith(1, 1));
    const auto model = make();
    run(*model);
    settings.refuse("This desktop has no sound settings.");
    model->fix(1);  // Microphone
    EXPECT_EQ(settings.opened(), std::vector<std::string>{"Privacy_Microphone"});
    EXPECT_TRUE(model->alerts()->visible());
    EXPECT_EQ(model->alerts()->message(), "This desktop has no sound settings.");
    model->fix(0);  // Accessibility
    EXPECT_EQ(accessibilityRequests, 1);
    model->fix(5);  // DataStore: passed, no fix
    model->fix(42);
    EXPECT_EQ(settings.opened().size(), 1u);
    EXPECT_EQ(accessibilityRequests, 1);
}

TEST_F(DiagnosticsTest, TheFinderReportsTheFirstCandidateThatExists) {
    struct Case {
        std::vector<std::filesystem::path> present;
        std::optional<std::filesystem::path> found;
    };
    const auto sibling = program.parent_path() / "mcp" / "QivraProMCP";
    const Case cases[] = {
        {{}, std::nullopt},
        {{home / "bin/QivraProMCP", program / "QivraProMCP"}, program / "QivraProMCP"},
        {{home / "bin/QivraProMCP", sibling}, sibling},
        {{home / ".local/bin/QivraProMCP", home / "Code/tool/build/mcp/QivraProMCP"},
         home / ".local/bin/QivraProMCP"},
        {{home / "Projects/q/build/mcp/QivraProMCP", home / "Code 2/q/build/mcp/QivraProMCP"},
         home / "Code 2/q/build/mcp/QivraProMCP"},
        {{root.path() / "system/usr/local/bin/qivra-mcp", home / "Code 2/q/build/mcp/QivraProMCP"},
         root.path() / "system/usr/local/bin/qivra-mcp"},
    };
    for (const auto& row : cases) {
        std::filesystem::remove_all(root.path() / "install");
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(root.path() / "system");
        for (const auto& file : row.present)
            touch(file);
        // A code folder that cannot be listed is passed over.
        touch(home / "Code");
        const auto found = findMCPBinary({program, home, root.path() / "system"});
        EXPECT_EQ(found, row.found ? std::optional(row.found->string()) : std::nullopt);
    }
}

TEST(SetupProbesTest, TheSeamsAnswerTheChecksAndTheReport) {
    platform::SimAccessibility accessibility;
    platform::SimSpeechPermissionProbe speech;
    platform::SimDesktopPermissions desktop;
    platform::SimulatedKeyboardLayout keyboard;
    const SetupProbes probes{accessibility, &speech, desktop, keyboard, "Debian 12 6.1", "x86_64"};

    accessibility.setTrusted(true);
    speech.setMicrophone(platform::SpeechAuthorization::denied);
    desktop.capture = false;
    keyboard.setCapsLock(true);
    auto readings = probeDiagnostics(probes);
    EXPECT_TRUE(readings.accessibilityGranted);
    EXPECT_FALSE(readings.microphoneGranted);
    EXPECT_EQ(readings.microphoneRemedy, speech.microphoneRemedy());
    EXPECT_TRUE(readings.speechRecognitionGranted);
    EXPECT_EQ(readings.speechRecognitionRemedy, "");
    EXPECT_FALSE(readings.screenCaptureGranted);
    auto facts = readMachineFacts(probes);
    EXPECT_EQ(facts.keyboardLayoutID, "us");
    EXPECT_TRUE(facts.capsLockOn);
    EXPECT_TRUE(facts.accessibilityGranted);
    EXPECT_EQ(facts.os, "Debian 12 6.1");

    accessibility.setTrusted(false);
    keyboard.setCapsLock(std::nullopt);
    keyboard.select(std::nullopt);
    facts = readMachineFacts(probes);
    EXPECT_EQ(facts.keyboardLayoutID, "unknown");
    EXPECT_FALSE(facts.capsLockOn);
    EXPECT_FALSE(
        probeDiagnostics({accessibility, nullptr, desktop, keyboard, "", ""}).microphoneGranted);
}

}  // namespace
}  // namespace qivra::editor
