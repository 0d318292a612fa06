// The observation centre on a real desktop: Xvfb (from the desktop
// session), openbox, the AT-SPI bus and the Qt controls with a password
// field holding a sentinel; the pointer moved through XTEST.
#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "coach-agent/ResidentHelpResolver.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LinuxObservation.h"
#include "tests/support/Openbox.h"
#include "tests/support/QtLoop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

using testing::waitUntil;

const std::string sentinel = "Sentinel-observed-never-read";

class ObservationDesktopTest : public ::testing::Test {
protected:
    ~ObservationDesktopTest() override {
        if (controls) kill(controls->pid(), SIGCONT);
    }

    void movePointer(testing::AtspiButtons::Point to) {
        desktop.pointer.post({platform::PointerEvent::Kind::move,
                              {static_cast<double>(to.x), static_cast<double>(to.y)}});
    }
    // Waits until a poll that began after now has published, and tells
    // whether `holds` is true of its observation by then.
    bool observedWithinTwoPolls(const std::function<bool(const GlobalUIObservation&)>& holds) {
        const int before = centre.pollsCompleted();
        waitUntil([&] {
            const auto& o = *centre.observation;
            return (o && holds(*o)) || centre.pollsCompleted() > before + 2;
        });
        const auto& o = *centre.observation;
        return o && holds(*o) && centre.pollsCompleted() <= before + 2;
    }

    testing::QtTestApp<QApplication> app;
    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    testing::TempFolder folder;
    std::unique_ptr<testing::ChildProcess> controls;
    testing::LinuxObservation desktop{folder.path()};
    GlobalUIObservationCenter& centre = desktop.centre;
    platform::LinuxWorkspace& workspace = desktop.workspace;
};

TEST_F(ObservationDesktopTest, TheElementUnderThePointerWithoutThePassword) {
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    auto started =
        testing::startObservedControls(workspace, qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                       folder / "controls.json", sentinel);
    ASSERT_TRUE(started);
    controls = std::move(started->process);
    const auto save = started->save, password = started->password;
    const std::string appName =
        workspace.application(controls->pid())->localizedName.value_or("Unknown App");

    movePointer(*save);
    centre.start();
    ASSERT_TRUE(observedWithinTwoPolls([&](const GlobalUIObservation& o) {
        return o.shortSummary() == "Pointer is over Save in " + appName + ".";
    })) << (*centre.observation ? centre.observation->value().shortSummary() : "nothing");
    const GlobalUIObservation button = centre.observation->value();
    EXPECT_TRUE(centre.accessibilityGranted.value());
    EXPECT_TRUE(centre.screenRecordingGranted.value());
    EXPECT_EQ(button.role, "AXButton");
    ASSERT_TRUE(button.frame);
    EXPECT_LE(button.frame->x, save->x);
    EXPECT_GT(button.frame->maxX(), save->x);
    EXPECT_LE(button.frame->y, save->y);
    EXPECT_GT(button.frame->maxY(), save->y);
    EXPECT_EQ(button.windowTitle, "Qivra test controls");

    movePointer(*password);
    ASSERT_TRUE(observedWithinTwoPolls(
        [](const GlobalUIObservation& o) { return o.subrole == "AXSecureTextField"; }));
    const GlobalUIObservation field = centre.observation->value();
    EXPECT_FALSE(field.value);
    std::vector<std::string> texts{field.verbalElementFingerprint(), field.verbalNarrationText(),
                                   field.shortSummary()};
    for (const auto& line : field.detailLines())
        texts.push_back(line);
    if (const auto help = ResidentHelpResolver::target(field))
        texts.insert(texts.end(), {help->identifier, help->summary, help->coachPrompt});
    for (const auto& text : texts)
        EXPECT_EQ(text.find(sentinel), std::string::npos) << text;

    // A stopped application: the main thread keeps answering at once and
    // the polls go on, each bounded by the per-call time-out.
    movePointer(*save);
    ASSERT_EQ(kill(controls->pid(), SIGSTOP), 0);
    const int before = centre.pollsCompleted();
    auto last = std::chrono::steady_clock::now();
    platform::Duration longestGap{};
    platform::Timer beat(desktop.loop);
    beat.startRepeating(std::chrono::milliseconds(20), [&] {
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max<platform::Duration>(longestGap, now - last);
        last = now;
    });
    EXPECT_TRUE(waitUntil([&] { return centre.pollsCompleted() >= before + 3; }, 60));
    beat.cancel();
    EXPECT_LT(longestGap, std::chrono::milliseconds(platform::AtspiAccessibility::callTimeoutMs));

    ASSERT_EQ(kill(controls->pid(), SIGCONT), 0);
    EXPECT_TRUE(waitUntil([&] {
        const auto& o = *centre.observation;
        return o && o->title == "Save" && o->role == "AXButton";
    }));
    centre.stop();
}

}  // namespace
}  // namespace qivra
