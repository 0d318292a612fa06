#include <gtest/gtest.h>

#include <atomic>

#include "editor/preferences/PermissionsPrefsModel.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::editor {
namespace {

using namespace std::chrono_literals;
using Row = PermissionsPrefsModel::Row;

// The tab's model over probes that read `granted` on workers, requests that
// count, and a speech check that waits until the test answers it.
class PermissionsPrefsTest : public ::testing::Test {
protected:
    PermissionsPrefsTest() {
        for (auto& row : granted)
            row = true;
    }
    std::unique_ptr<PermissionsPrefsModel> make() {
        std::array<std::function<PermissionReading()>, PermissionsPrefsModel::rowCount> probes;
        for (std::size_t row = 0; row < probes.size(); ++row)
            probes[row] = [this, row] {
                ++probeCalls[row];
                if (silent[row]) loop.sleepFor(10s);
                return PermissionReading{granted[row].load(), row == 3 ? "Install a model." : ""};
            };
        return std::make_unique<PermissionsPrefsModel>(
            PermissionsPrefsModel::Dependencies{loop, probes, [this] { ++screenRequests; },
                                                [this] { ++accessibilityRequests; },
                                                [this](std::function<void()> done) {
                                                    ++speechChecks;
                                                    speechAnswer = std::move(done);
                                                },
                                                helper},
            alerts);
    }
    void set(Row row, bool on) { granted[static_cast<std::size_t>(row)] = on; }
    // The speech check answers.
    void answerSpeech() {
        ASSERT_TRUE(speechAnswer);
        auto answer = std::move(speechAnswer);
        speechAnswer = nullptr;
        answer();
        loop.runUntilIdle();
    }
    int totalProbeCalls() const {
        int total = 0;
        for (const auto& calls : probeCalls)
            total += calls;
        return total;
    }

    platform::VirtualTimeLoop loop;
    std::array<std::atomic<bool>, PermissionsPrefsModel::rowCount> granted{};
    std::array<std::atomic<bool>, PermissionsPrefsModel::rowCount> silent{};
    std::array<std::atomic<int>, PermissionsPrefsModel::rowCount> probeCalls{};
    int screenRequests = 0;
    int accessibilityRequests = 0;
    int speechChecks = 0;
    std::function<void()> speechAnswer;
    platform::SimFileManager fileManager;
    platform::SimClipboard clipboard{loop};
    platform::SimSettingsOpener settings;
    PermissionHelper helper{{fileManager, clipboard, settings, "/usr/bin/qivra-pro", std::nullopt}};
    AlertModel alerts;
};

// What a row shows while it is not granted.
struct MissingRowCase {
    Row row;
    QString title;
    QString action;
    QString remedy;
};

TEST_F(PermissionsPrefsTest, AGrantedRowShowsNothingToDoAndAMissingOneItsLinuxRemedy) {
    auto model = make();
    model->appeared();
    loop.runUntilIdle();
    ASSERT_TRUE(model->allGranted());
    for (const auto& row : model->rows()) {
        const auto fields = row.toMap();
        EXPECT_TRUE(fields["granted"].toBool()) << fields["title"].toString().toStdString();
        EXPECT_EQ(fields["action"].toString(), "");
        EXPECT_EQ(fields["remedy"].toString(), "");
    }

    const std::vector<MissingRowCase> cases{
        {Row::accessibility, "Accessibility", "Turn On Accessibility", ""},
        {Row::screenCapture, "Screen Capture", "", "Needs an X11 session"},
        {Row::microphone, "Microphone", "Open Sound Settings", ""},
        {Row::speechRecognition, "Speech Recognition", "", "Install a model."},
        {Row::secretService, "Secret Service", "",
         "Start or unlock the desktop keyring (gnome-keyring or KWallet)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        set(c.row, false);
        model->refresh();
        loop.runUntilIdle();
        EXPECT_FALSE(model->allGranted());
        const auto fields = model->rows().at(static_cast<int>(c.row)).toMap();
        EXPECT_EQ(fields["title"].toString(), c.title);
        EXPECT_FALSE(fields["granted"].toBool());
        EXPECT_EQ(fields["action"].toString(), c.action);
        EXPECT_EQ(fields["remedy"].toString(), c.remedy);
        set(c.row, true);
    }
}

TEST_F(PermissionsPrefsTest,
       OnlyAccessibilityMissingAsksForItAfterTheSpeechCheckThenReadsEachSecond) {
    set(Row::accessibility, false);
    auto model = make();
    model->appeared();
    loop.runUntilIdle();

    model->requestPermissions();
    loop.runUntilIdle();
    EXPECT_TRUE(model->isRequesting());
    EXPECT_EQ(model->requestTitle(), "Checking Permissions\u2026");
    EXPECT_EQ(screenRequests, 0) << "the screen was readable";
    EXPECT_EQ(speechChecks, 1);
    EXPECT_EQ(accessibilityRequests, 0) << "before the speech check answered";

    const int before = model->roundsCompleted();
    answerSpeech();
    EXPECT_EQ(accessibilityRequests, 1);
    EXPECT_EQ(model->roundsCompleted(), before + 1) << "the first pass reads at once";
    for (int second = 1; second <= 3; ++second) {
        loop.advanceBy(999ms);
        EXPECT_EQ(model->roundsCompleted(), before + second) << "not before the second is up";
        loop.advanceBy(1ms);
        EXPECT_EQ(model->roundsCompleted(), before + second + 1);
    }
    EXPECT_EQ(accessibilityRequests, 1);
    EXPECT_EQ(screenRequests, 0);
}

TEST_F(PermissionsPrefsTest, WhatIsGrantedDuringTheSequenceShowsWithinASecondAndEndsIt) {
    set(Row::screenCapture, false);
    set(Row::microphone, false);
    auto model = make();
    model->requestPermissions();
    loop.runUntilIdle();
    EXPECT_EQ(screenRequests, 1);
    answerSpeech();
    EXPECT_EQ(accessibilityRequests, 0) << "accessibility was granted";
    loop.advanceBy(2500ms);
    ASSERT_TRUE(model->isRequesting());

    set(Row::screenCapture, true);
    set(Row::microphone, true);
    loop.advanceBy(1s);
    EXPECT_TRUE(model->allGranted());
    EXPECT_FALSE(model->isRequesting());
    const int rounds = model->roundsCompleted();
    loop.advanceBy(20s);
    EXPECT_EQ(model->roundsCompleted(), rounds) << "the sequence ended";
}

TEST_F(PermissionsPrefsTest, NothingEverGrantedKeepsTheButtonCheckingForFifteenSeconds) {
    set(Row::microphone, false);
    auto model = make();
    model->requestPermissions();
    loop.runUntilIdle();
    answerSpeech();
    loop.advanceBy(15s - 1ms);
    EXPECT_TRUE(model->isRequesting());
    EXPECT_EQ(model->requestTitle(), "Checking Permissions\u2026");
    loop.advanceBy(1ms);
    EXPECT_FALSE(model->isRequesting());
    EXPECT_EQ(model->requestTitle(), "Request Permissions");
    // One reading before the requests, then one per pass.
    EXPECT_EQ(model->roundsCompleted(), 16);

    // A second press runs a second sequence.
    model->requestPermissions();
    loop.runUntilIdle();
    EXPECT_EQ(speechChecks, 2);
}

// How the tab goes away while its sequence waits for the speech check.
enum class Gone { hidden, destroyed };

TEST_F(PermissionsPrefsTest, ATabGoneDuringTheSequenceStopsItAndNothingIsTouchedAfter) {
    for (const auto gone : {Gone::hidden, Gone::destroyed}) {
        SCOPED_TRACE(gone == Gone::hidden ? "hidden" : "destroyed");
        accessibilityRequests = 0;
        set(Row::accessibility, false);
        auto model = make();
        model->requestPermissions();
        loop.runUntilIdle();
        ASSERT_TRUE(speechAnswer);
        if (gone == Gone::hidden)
            model->disappeared();
        else
            model.reset();
        const int calls = totalProbeCalls();
        answerSpeech();
        loop.advanceBy(20s);
        EXPECT_EQ(accessibilityRequests, 0);
        EXPECT_EQ(totalProbeCalls(), calls) << "no reading after the tab went";
        if (model) {
            EXPECT_FALSE(model->isRequesting());
        }
    }
}

TEST_F(PermissionsPrefsTest, AProbeThatDoesNotAnswerCountsAsNotGrantedAndIsNotAskedTwice) {
    silent[static_cast<std::size_t>(Row::secretService)] = true;
    auto model = make();
    model->appeared();
    loop.advanceBy(PermissionsPrefsModel::probeTimeout - 1ms);
    EXPECT_EQ(model->roundsCompleted(), 0) << "the round waits for the silent probe";
    loop.advanceBy(1ms);
    ASSERT_EQ(model->roundsCompleted(), 1);
    EXPECT_FALSE(model->granted(Row::secretService));
    EXPECT_TRUE(model->granted(Row::accessibility));

    // Still silent: the next readings do not start it again.
    model->refresh();
    loop.advanceBy(PermissionsPrefsModel::probeTimeout);
    EXPECT_EQ(model->roundsCompleted(), 2);
    EXPECT_FALSE(model->granted(Row::secretService));
    loop.advanceBy(3s);
    model->refresh();
    loop.runUntilIdle();
    EXPECT_EQ(probeCalls[static_cast<std::size_t>(Row::secretService)], 1);
    EXPECT_EQ(probeCalls[static_cast<std::size_t>(Row::accessibility)], 3);
    // Its late answer (10 s after it started) serves the round under way.
    loop.advanceBy(1s);
    EXPECT_EQ(model->roundsCompleted(), 3);
    EXPECT_TRUE(model->granted(Row::secretService));
}

TEST_F(PermissionsPrefsTest, RowButtonsAndTheProgramButtonsReachTheirSeams) {
    set(Row::accessibility, false);
    set(Row::microphone, false);
    auto model = make();
    model->appeared();
    loop.runUntilIdle();

    model->act(static_cast<int>(Row::accessibility));
    EXPECT_EQ(accessibilityRequests, 1);
    model->act(static_cast<int>(Row::microphone));
    EXPECT_EQ(settings.opened(), std::vector<std::string>{"Privacy_Microphone"});
    EXPECT_FALSE(alerts.visible());
    settings.refuse("No settings program is installed.");
    model->act(static_cast<int>(Row::microphone));
    ASSERT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.message(), "No settings program is installed.");
    // A granted row does nothing.
    model->act(static_cast<int>(Row::screenCapture));
    model->act(static_cast<int>(Row::secretService));
    EXPECT_EQ(settings.opened().size(), 2u);

    model->showProgramFile();
    EXPECT_EQ(fileManager.revealed(), std::vector<std::filesystem::path>{"/usr/bin/qivra-pro"});
    model->copyProgramPath();
    EXPECT_EQ(clipboard.text(), "/usr/bin/qivra-pro");
}

}  // namespace
}  // namespace qivra::editor
