// The Zov Eziva on a real desktop: Xvfb (from the desktop session), openbox,
// the AT-SPI bus and the Qt controls with a password field holding a
// sentinel; the pointer moved through XTEST, the observation centre polling,
// and the coach's own in-process tools.
#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <fstream>
#include <memory>

#include "coach-agent/CoachAgentLoop.h"
#include "coach-agent/CoachToolHost.h"
#include "coach-agent/GlobalUICoachContextProvider.h"
#include "coach-agent/ProductIdentity.h"
#include "tests/mcp/MCPServerRig.h"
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

const std::string sentinel = "Sentinel-zov-eziva-never-read";

class ZovEzivaDesktopTest : public ::testing::Test {
protected:
    ZovEzivaDesktopTest() {
        approver.answer = {true, "", "OK"};
        settings.setEnabled(true);
    }
    ~ZovEzivaDesktopTest() override {
        if (controls) kill(controls->pid(), SIGCONT);
    }

    void movePointer(testing::AtspiButtons::Point to) {
        desktop.pointer.post({platform::PointerEvent::Kind::move,
                              {static_cast<double>(to.x), static_cast<double>(to.y)}});
    }
    bool observed(const std::function<bool(const GlobalUIObservation&)>& holds) {
        return waitUntil([&] {
            const auto& o = *centre.observation;
            return o && holds(*o);
        });
    }
    // The provider's answer to `request`; a click's comes later, from a
    // worker. With `order`, a main-thread timer due 0.1 s after the request
    // notes "tick" there, and the answer notes "answer".
    std::optional<tovira::CoachLocalActionResult> ask(const std::string& request,
                                                      std::vector<std::string>* order = nullptr) {
        auto answer = provider.handleLocalActionRequest(request);
        if (!answer || !answer->later) return answer;
        std::optional<tovira::CoachLocalActionResult> delivered;
        answer->later([&](tovira::CoachLocalActionResult result) {
            delivered = std::move(result);
            if (order) order->push_back("answer");
        });
        if (order) QTimer::singleShot(100, [order] { order->push_back("tick"); });
        EXPECT_TRUE(waitUntil([&] { return delivered.has_value(); })) << request;
        return delivered;
    }
    int saves() const {
        std::ifstream in(folder / "controls.json");
        return nlohmann::json::parse(in, nullptr, false).value("saves", 0);
    }
    mcp::ToolSeams toolSeams() {
        mcp::ToolSeams seams;
        seams.accessibility = &desktop.accessibility;
        seams.workspace = &desktop.workspace;
        seams.windowServer = &desktop.windows;
        return seams;
    }

    testing::QtTestApp<QApplication> app;
    const testing::Openbox openbox;
    testing::AccessibilityBus bus;
    testing::TempFolder folder;
    std::unique_ptr<testing::ChildProcess> controls;
    testing::LinuxObservation desktop{folder.path()};
    GlobalUIObservationCenter& centre = desktop.centre;
    testing::ScriptedApprover approver;
    CoachToolHost tools{{[](std::string_view) { return std::optional<std::string>(); },
                         platform::AppPaths::rootedAt(folder / "home"), desktop.loop,
                         desktop.monotonic, approver, desktop.loop, toolSeams(),
                         [](std::string_view) {}}};
    CoachAgentTraceRecorder trace;
    CoachMCPClient client{CoachMCPClient::through(tools.executor()), trace, desktop.loop};
    GlobalUICoachContextProvider provider{
        {[this] { return *centre.observation; }, [this] { return *centre.accessibilityGranted; },
         [this] { return *centre.screenRecordingGranted; },
         [] { return MacGuidePermissionStatus{}; }},
        client,
        desktop.loop,
        desktop.loop};
    platform::InMemoryUserDefaults defaults;
    CoachAgentSettings settings{defaults};
    CoachAgentLoop agent{client, settings, productBundleIdentifiers("qivra-pro")};
};

TEST_F(ZovEzivaDesktopTest, TheCoachExplainsAndClicksWhatThePointerRestsOn) {
    ASSERT_TRUE(openbox.ready());
    ASSERT_TRUE(bus.ready());
    auto started = testing::startObservedControls(desktop.workspace,
                                                  qivra::testing::inBuildTree(QIVRA_TEST_CONTROLS),
                                                  folder / "controls.json", sentinel);
    ASSERT_TRUE(started);
    controls = std::move(started->process);
    const auto save = started->save, password = started->password;
    const std::string appName =
        desktop.workspace.application(controls->pid())->localizedName.value_or("Unknown App");

    // Over the password field: nothing the coach says or sends holds the secret.
    movePointer(*password);
    centre.start();
    ASSERT_TRUE(
        observed([](const GlobalUIObservation& o) { return o.subrole == "AXSecureTextField"; }));
    std::vector<std::string> texts{provider.configurationSummary(), provider.recentActivity(5)};
    const auto explained = provider.handleLocalActionRequest("What is this?");
    ASSERT_TRUE(explained && explained->card);
    texts.push_back(explained->message);
    for (const auto& section : explained->card->sections)
        texts.insert(texts.end(), section.items.begin(), section.items.end());
    const auto bundle = agent.peek(*centre.observation);
    texts.push_back(CoachAgentLoop::observationPromptSection(bundle));
    for (const auto& section : CoachAgentLoop::observationCard(bundle).sections)
        texts.insert(texts.end(), section.items.begin(), section.items.end());
    texts.push_back(trace.shortcutDraftSummary());
    for (const auto& text : texts)
        EXPECT_EQ(text.find(sentinel), std::string::npos) << text;

    // Over Save: "what is this?" says what it is, "click this" presses it.
    movePointer(*save);
    ASSERT_TRUE(observed([](const GlobalUIObservation& o) { return o.title == "Save"; }));
    EXPECT_EQ(provider.handleLocalActionRequest("what is this?")->message,
              "Pointer is over Save in " + appName + ". It looks like a button.");
    const auto clicked = ask("click this");
    ASSERT_TRUE(clicked && clicked->card);
    EXPECT_EQ(clicked->card->title, "Clicked Pointed Control") << clicked->message;
    EXPECT_TRUE(waitUntil([&] { return saves() == 1; }));
    EXPECT_NE(trace.teachHandoffText().find("] actuation (click_element) in " + appName +
                                            ": Clicked Save"),
              std::string::npos)
        << trace.teachHandoffText();

    // The application stopped: the click waits out its calls' own time-outs
    // on a worker while the main thread goes on (its timer fires first), and
    // says that it could not click.
    ASSERT_EQ(kill(controls->pid(), SIGSTOP), 0);
    const auto asked = std::chrono::steady_clock::now();
    std::vector<std::string> order;
    const auto stuck = ask("click this", &order);
    const auto took = std::chrono::steady_clock::now() - asked;
    ASSERT_EQ(kill(controls->pid(), SIGCONT), 0);
    ASSERT_TRUE(stuck && stuck->card);
    EXPECT_EQ(stuck->card->title, "Could Not Click") << stuck->message;
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "answer"}));
    EXPECT_LT(took, std::chrono::seconds(20));
    // Running again, it gets no late press: the next click is the second.
    const auto again = ask("click this");
    ASSERT_TRUE(again && again->card);
    EXPECT_EQ(again->card->title, "Clicked Pointed Control") << again->message;
    EXPECT_TRUE(waitUntil([&] { return saves() >= 2; }));
    // Once the application has answered a later question, all it was sent
    // before has been handled.
    EXPECT_TRUE(ask("what is this?"));
    EXPECT_EQ(saves(), 2);
    centre.stop();
}

}  // namespace
}  // namespace qivra
