#include "mcp/tools/PermissionTool.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/system/DisplaySession.h"

#include "tests/mcp/tools/ToolResultText.h"
namespace qivra::mcp {
namespace {

using platform::SpeechAuthorization;

class PermissionToolTest : public ::testing::Test {
protected:
    platform::SimAccessibility accessibility;
    platform::SimDesktopPermissions desktop;
    platform::SimSpeechPermissionProbe speech;
    PermissionTool tool{{accessibility, desktop, speech}};
};

TEST_F(PermissionToolTest, ChecksEveryPermission) {
    accessibility.setTrusted(true);
    auto report = nlohmann::json::parse(textOf(tool.checkPermissions({})));
    EXPECT_EQ(report["summary"], "4/4 permissions granted");
    EXPECT_EQ(report["all_granted"], true);
    EXPECT_EQ(report["permissions"]["microphone"]["status"], "authorized");

    accessibility.setTrusted(false);
    desktop.capture = false;
    speech.setMicrophone(SpeechAuthorization::restricted);
    speech.setSpeechRecognition(SpeechAuthorization::denied);
    report = nlohmann::json::parse(textOf(tool.checkPermissions({})));
    EXPECT_EQ(report["summary"], "0/4 permissions granted");
    EXPECT_EQ(report["permissions"]["microphone"]["status"], "restricted");
    EXPECT_EQ(report["permissions"]["speech_recognition"]["status"], "denied");
    // What is missing says why, in the seams' own words.
    EXPECT_EQ(report["permissions"]["accessibility"]["reason"],
              "Qivra Pro is not allowed to use accessibility.");
    EXPECT_EQ(report["permissions"]["speech_recognition"]["how_to_grant"],
              "Allow speech recognition for Qivra Pro.");
    EXPECT_EQ(report["permissions"]["screen_recording"],
              (nlohmann::json{
                  {"granted", false},
                  {"required_for", "Screenshots, screen capture"},
                  {"how_to_grant", "Run in an X11 session and pass DISPLAY to the MCP server"}}));
}

// In a Wayland session everything may be granted and still hotkeys and
// typing reach X11 windows only: the check says so, in its summary too.
TEST_F(PermissionToolTest, AWaylandSessionIsNamedWhateverIsGranted) {
    accessibility.setTrusted(true);
    PermissionTool wayland{{accessibility, desktop, speech, platform::waylandLimitText}};
    const auto report = nlohmann::json::parse(textOf(wayland.checkPermissions({})));
    EXPECT_EQ(report["summary"], std::string("4/4 permissions granted. ") +
                                     "Wayland session: hotkeys and typing reach only X11 "
                                     "(XWayland) windows.");
    EXPECT_EQ(report["display_session"]["type"], "wayland");
    EXPECT_EQ(report["display_session"]["limit"], platform::waylandLimitText);
    EXPECT_FALSE(
        nlohmann::json::parse(textOf(tool.checkPermissions({}))).contains("display_session"));
}

TEST_F(PermissionToolTest, RequestsAnswerGrantedOrTheLinuxRemedy) {
    struct Case {
        const char* permission;
        bool granted;
        const char* text;
    } cases[] = {
        {"accessibility", true, "Accessibility permission is already granted."},
        {"accessibility", false,
         "Accessibility permission requested. Qivra Pro is not allowed to use accessibility."},
        {"screen_recording", true, "Screen Recording permission is already granted."},
        {"screen_recording", false,
         "Screen Recording permission requested. Run in an X11 session and pass DISPLAY to the "
         "MCP server."},
        {"MicroPhone", true, "Microphone permission is already granted."},
        {"microphone", false,
         "Microphone permission status: restricted. Connect a microphone and run PipeWire or "
         "PulseAudio."},
        {"Speech", true, "Speech Recognition permission is already granted."},
        {"speech_recognition", false,
         "Speech Recognition permission status: restricted. Allow speech recognition for Qivra "
         "Pro."},
    };
    for (const auto& c : cases) {
        accessibility.setTrusted(c.granted);
        desktop.capture = c.granted;
        const auto state =
            c.granted ? SpeechAuthorization::authorized : SpeechAuthorization::restricted;
        speech.setMicrophone(state);
        speech.setSpeechRecognition(state);
        EXPECT_EQ(textOf(tool.requestPermission({{"permission", c.permission}})), c.text);
    }
    EXPECT_EQ(desktop.busRequests, 1);  // only the refused accessibility turned the bus on
    EXPECT_EQ(textOf(tool.requestPermission({{"permission", "screen recording"}})),
              "Error [TOOL_FAILED]: Unknown permission: 'screen recording'. Valid values: "
              "accessibility, screen_recording, microphone, speech_recognition");
    EXPECT_EQ(textOf(tool.requestPermission({})),
              "Error [TOOL_FAILED]: Required parameter: permission. Valid values: accessibility, "
              "screen_recording, microphone, speech_recognition");
}

}  // namespace
}  // namespace qivra::mcp
