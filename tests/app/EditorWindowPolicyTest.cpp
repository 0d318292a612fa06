#include "app/EditorWindowPolicy.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAppWindows.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::app {
namespace {

using namespace std::chrono_literals;
using platform::ActivationPolicy;

class EditorWindowPolicyTest : public ::testing::Test {
protected:
    platform::VirtualTimeLoop loop;
    platform::SimAppWindows windows;
    platform::InMemoryUserDefaults defaults;
    EditorWindowPolicy policy{windows, loop, defaults};
    int opened = 0;
};

TEST_F(EditorWindowPolicyTest, ASecondLaunchReusesTheHiddenEditorRatherThanOpeningOne) {
    policy.openEditorWindowHook = [this] { ++opened; };
    windows.open("");
    const auto preferences = windows.open("Preferences", false);
    const auto editor = windows.open("Qivra Pro - Editor", false);
    policy.showEditorWindow();
    EXPECT_EQ(windows.activationPolicy(), ActivationPolicy::Regular);
    loop.advanceBy(99ms);
    EXPECT_TRUE(windows.broughtForward.empty()) << "the search waits 0.1 s";
    loop.advanceBy(1ms);
    EXPECT_EQ(windows.broughtForward, std::vector<std::uint64_t>{editor});
    EXPECT_EQ(opened, 0);
    windows.close(editor);
    windows.close(preferences);
    policy.showEditorWindow();
    loop.advanceBy(100ms);
    EXPECT_EQ(opened, 1) << "no editor: the hook opens one";
}

TEST_F(EditorWindowPolicyTest, KeepInDockAndClosingWindowsDecideThePolicy) {
    const auto preferences = windows.open("Preferences");
    policy.setKeepInDock(false);
    EXPECT_TRUE(windows.policies.empty()) << "a titled window keeps the policy";
    policy.setKeepInDock(true);
    EXPECT_EQ(windows.activationPolicy(), ActivationPolicy::Regular);
    loop.advanceBy(100ms);
    EXPECT_EQ(windows.activations, 1);
    EXPECT_TRUE(defaults.boolValue(EditorWindowPolicy::keepInDockKey));

    defaults.setValue(EditorWindowPolicy::keepInDockKey, false);
    int commits = 0;
    windows.orderOut(preferences);
    policy.windowWillClose("Preferences", [&] { ++commits; });
    policy.windowWillClose("qivra pro - editor", [&] { ++commits; });
    policy.windowWillClose("", [&] { ++commits; });
    EXPECT_EQ(commits, 1);
    loop.advanceBy(499ms);
    EXPECT_EQ(windows.activationPolicy(), ActivationPolicy::Regular);
    loop.advanceBy(1ms);
    EXPECT_EQ(windows.activationPolicy(), ActivationPolicy::Accessory);
}

TEST_F(EditorWindowPolicyTest, LaunchHidesTitledWindowsButModalAlertsOnceOnboardingIsComplete) {
    policy.applyInitialDockPolicy(false);
    EXPECT_FALSE(policy.startupHideActive());
    EXPECT_TRUE(windows.policies.empty());
    policy.applyInitialDockPolicy(true);
    EXPECT_TRUE(policy.startupHideActive());
    EXPECT_EQ(windows.activationPolicy(), ActivationPolicy::Accessory);
    const auto editor = windows.open("Qivra Pro - Editor");
    windows.open("");
    const auto alert = windows.open("Qivra Pro Cannot Save Its Data", true, true);
    policy.hideTitledWindowsAtLaunch();
    const auto shown = windows.windows();
    EXPECT_EQ(shown[0].id, editor);
    EXPECT_FALSE(shown[0].visible);
    EXPECT_TRUE(shown[1].visible) << "untitled windows stay";
    EXPECT_EQ(shown[2].id, alert);
    EXPECT_TRUE(shown[2].visible) << "a modal alert stays for its answer";
}

}  // namespace
}  // namespace qivra::app
