#include "mcp/MCPSetupMode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/sim/SimSpeechPermissionProbe.h"
#include "tests/mcp/MCPTestSupport.h"

namespace qivra::mcp {
namespace {

using platform::SpeechAuthorization;

TEST(MCPSetupMode, reportsBothPermissionsThenCompletesOnce) {
    platform::SimSpeechPermissionProbe probe;
    testing::RecordingSleeper sleeper;
    std::ostringstream out;
    EXPECT_EQ(runPermissionSetup(out, probe, sleeper), 0);
    EXPECT_EQ(out.str(),
              "QivraProMCP Permission Setup\n"
              "===========================\n"
              "\n"
              "Requesting permissions needed for speech-to-text (listen tool)...\n"
              "Please click 'Allow' on each dialog that appears.\n"
              "\n"
              "✅ Speech Recognition: GRANTED\n"
              "✅ Microphone: GRANTED\n"
              "\n"
              "Permission setup complete. You can now use the 'listen' tool.\n"
              "Exiting in 3 seconds...\n");
    EXPECT_EQ(sleeper.sleeps, std::vector{platform::seconds(3.0)});
}

// A missing permission is reported with the probe's own remedy, so the
// setup never names a place the desktop does not have.
TEST(MCPSetupMode, namesEveryStatusWithTheProbesRemedy) {
    const struct {
        SpeechAuthorization state;
        const char* speech;
        const char* microphone;
    } cases[] = {
        {SpeechAuthorization::notDetermined, "⏳ Speech Recognition: still not determined\n",
         "⏳ Microphone: still not determined\n"},
        {SpeechAuthorization::denied,
         "❌ Speech Recognition: DENIED — Allow speech recognition for Qivra Pro.\n",
         "❌ Microphone: DENIED — Allow the microphone for Qivra Pro.\n"},
        {SpeechAuthorization::restricted,
         "⚠️  Speech Recognition: RESTRICTED — Allow speech recognition for Qivra Pro.\n",
         "❌ Microphone: NOT AVAILABLE — Allow the microphone for Qivra Pro.\n"},
    };
    testing::RecordingSleeper sleeper;
    for (const auto& c : cases) {
        platform::SimSpeechPermissionProbe probe;
        probe.setSpeechRecognition(c.state);
        probe.setMicrophone(c.state);
        std::ostringstream out;
        runPermissionSetup(out, probe, sleeper);
        EXPECT_NE(out.str().find(c.speech), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.microphone), std::string::npos) << out.str();
        EXPECT_EQ(probe.microphonePrompts() + probe.speechPrompts(), 0);
    }
}

}  // namespace
}  // namespace qivra::mcp
