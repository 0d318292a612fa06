#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/editor/SpeechFixture.h"

namespace qivra::editor {
namespace {

using platform::SpeechAuthorization;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::SpeechFixture;

std::optional<bool> ensure(SpeechFixture& f, SpeechManager& manager, bool speech) {
    std::optional<bool> answer;
    manager.ensureListeningPermissions(speech, [&](bool ok) { answer = ok; });
    f.loop.runUntilIdle();
    return answer;
}

TEST(SpeechPermissions, ListeningChecksFollowEachPermission) {
    struct Case {
        SpeechAuthorization mic, speech;
        bool needsSpeech;
        bool answer;
        std::string status;
        std::vector<std::string> panes;
        int micPrompts, speechPrompts;
    };
    const Case cases[] = {
        {SpeechAuthorization::authorized,
         SpeechAuthorization::restricted,
         true,
         false,
         "Speech Recognition permission needed",
         {"Privacy_SpeechRecognition"},
         0,
         0},
        {SpeechAuthorization::authorized,
         SpeechAuthorization::restricted,
         false,
         true,
         "Requesting permissions...",
         {},
         0,
         0},
        {SpeechAuthorization::denied,
         SpeechAuthorization::authorized,
         false,
         false,
         "Microphone permission needed",
         {"Privacy_Microphone"},
         0,
         0},
        {SpeechAuthorization::notDetermined,
         SpeechAuthorization::notDetermined,
         true,
         true,
         "Requesting permissions...",
         {},
         1,
         1},
    };
    for (const auto& c : cases) {
        SpeechFixture f;
        f.permissions.setMicrophone(c.mic);
        f.permissions.setSpeechRecognition(c.speech);
        const auto manager = f.make();
        EXPECT_EQ(ensure(f, *manager, c.needsSpeech), c.answer);
        EXPECT_EQ(*manager->statusMessage, c.status);
        EXPECT_EQ(f.settings.opened(), c.panes);
        EXPECT_EQ(f.permissions.microphonePrompts(), c.micPrompts);
        EXPECT_EQ(f.permissions.speechPrompts(), c.speechPrompts);
    }
}

TEST(SpeechPermissions, RefusedPromptStopsBeforeSpeechAndWarningsGoOnceGranted) {
    SpeechFixture f;
    f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
    f.permissions.setSpeechRecognition(SpeechAuthorization::notDetermined);
    f.permissions.answerPrompts(false, SpeechAuthorization::authorized);
    const auto manager = f.make();
    EXPECT_EQ(ensure(f, *manager, true), false);
    EXPECT_EQ(f.permissions.speechPrompts(), 0);
    const auto warnings = [&] {
        return std::count_if(
            manager->messages->begin(), manager->messages->end(),
            [](const auto& m) { return m.text.find("Microphone") != std::string::npos; });
    };
    // Denied at the prompt, then not granted; the same refusal again in a
    // row adds nothing.
    EXPECT_EQ(ensure(f, *manager, true), false);
    EXPECT_EQ(warnings(), 2);
    EXPECT_EQ(ensure(f, *manager, true), false);
    EXPECT_EQ(warnings(), 2);
    f.permissions.setMicrophone(SpeechAuthorization::authorized);
    manager->refreshPermissions();
    EXPECT_THAT(SpeechFixture::texts(*manager), ElementsAre(SpeechManager::readyMessage));
}

TEST(SpeechPermissions, MissingUsageDescriptionStopsBeforeAsking) {
    SpeechFixture f;
    f.usage.erase("NSSpeechRecognitionUsageDescription");
    f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
    f.accessibility.setTrusted(false);
    const auto manager = f.make();
    EXPECT_EQ(ensure(f, *manager, true), false);
    manager->requestPermissions();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.permissions.microphonePrompts(), 0);
    EXPECT_EQ(*manager->statusMessage, "Speech permissions unavailable");
    EXPECT_EQ(f.accessibility.permissionRequests(), 1);
    EXPECT_EQ(
        manager->messages->at(1).text,
        "⚠️ This build is missing: NSSpeechRecognitionUsageDescription. Rebuild Qivra Pro "
        "before requesting speech permissions again.");
}

// The answers in words, once both the microphone and the recognizer answered.
TEST(SpeechPermissions, RequestPermissionsTellsWhatBothAnswered) {
    using platform::SpeechAuthorization;
    struct Case {
        SpeechAuthorization microphone, recognition;
        std::string told;
    };
    const Case cases[] = {
        {SpeechAuthorization::authorized, SpeechAuthorization::authorized,
         SpeechManager::speechReady},
        {SpeechAuthorization::restricted, SpeechAuthorization::authorized,
         "Microphone: Allow the microphone for Qivra Pro."},
        {SpeechAuthorization::authorized, SpeechAuthorization::restricted,
         "Speech recognition: Allow speech recognition for Qivra Pro."},
        {SpeechAuthorization::denied, SpeechAuthorization::denied,
         "Microphone: Allow the microphone for Qivra Pro.\nSpeech recognition: Allow speech "
         "recognition for Qivra Pro."},
    };
    for (const Case& c : cases) {
        SpeechFixture f;
        f.permissions.setMicrophone(c.microphone);
        f.permissions.setSpeechRecognition(c.recognition);
        const auto manager = f.make();
        std::vector<std::string> told;
        manager->requestPermissions([&](std::string text) { told.push_back(std::move(text)); });
        f.loop.advanceBy(platform::seconds(11));
        EXPECT_EQ(told, std::vector<std::string>{c.told});
    }
}

TEST(SpeechPermissions, RequestPermissionsWatchesTenSeconds) {
    {
        SpeechFixture f;
        const auto manager = f.make();
        manager->requestPermissions();
        f.loop.advanceBy(platform::seconds(1.0));
        EXPECT_EQ(*manager->statusMessage, "All permissions granted — ready!");
        EXPECT_EQ(manager->messages->back().text,
                  "✅ All permissions granted (Mic, Speech, Accessibility).");
    }
    {
        SpeechFixture f;
        f.accessibility.setTrusted(false);
        const auto manager = f.make();
        manager->requestPermissions();
        f.loop.advanceBy(platform::seconds(9.5));
        EXPECT_EQ(*manager->statusMessage, "Requesting permissions...");
        f.loop.advanceBy(platform::seconds(1.0));
        EXPECT_EQ(*manager->statusMessage, "Missing: Accessibility");
        // The watch has stopped: once the models' quiet span is over too,
        // nothing is left to run.
        f.loop.advanceBy(platform::seconds(SpeechManager::modelQuietSeconds));
        EXPECT_EQ(f.loop.pendingTasks(), 0u);
    }
}

TEST(SpeechPermissions, AccessibilityPromptsOnceThenInforms) {
    SpeechFixture f;
    f.accessibility.setTrusted(false);
    const auto manager = f.make();
    EXPECT_FALSE(manager->promptForAccessibility());
    EXPECT_FALSE(manager->promptForAccessibility());
    EXPECT_FALSE(manager->promptForAccessibility());
    EXPECT_EQ(f.accessibility.permissionRequests(), 1);
    EXPECT_EQ(f.fileManager.revealed().size(), 1u);
    EXPECT_EQ(f.fileManager.revealed()[0], "/opt/qivra/bin/qivra-pro");
    const auto& list = *manager->messages;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::count(list[1].text.begin(), list[1].text.end(), '\n'), 3);
    EXPECT_THAT(list[1].text, HasSubstr("this exact app build: Qivra Pro"));
    // Linux has no per-program grant to ask the user for.
    EXPECT_THAT(list[1].text, HasSubstr("Linux has no per-program grant"));
    EXPECT_THAT(list[2].text, HasSubstr("ℹ️ Qivra Pro asks the accessibility bus again"));
    f.accessibility.setTrusted(true);
    EXPECT_TRUE(manager->promptForAccessibility());
}

TEST(PermissionHelper, NamesCopiesAndOpensTheRunningProgram) {
    SpeechFixture f;
    EXPECT_EQ(f.helper.currentAppName(), "Qivra Pro");
    PermissionHelper unnamed(
        {f.fileManager, f.clipboard, f.settings, "/usr/bin/qivra-pro.bin", ""});
    EXPECT_EQ(unnamed.currentAppName(), "qivra-pro");
    f.clipboard.setText("before");
    f.helper.copyCurrentAppPathToClipboard();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.clipboard.snapshot(),
              (platform::ClipboardContents{{platform::plainTextType, "/opt/qivra/bin/qivra-pro"}}));
    f.settings.refuse("This desktop has no settings page for that.");
    EXPECT_EQ(f.helper.openPrivacySettings("Privacy_ScreenCapture"),
              "This desktop has no settings page for that.");
}

}  // namespace
}  // namespace qivra::editor
