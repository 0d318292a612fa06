#include "mcp/MCPSetupMode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/mcp/MCPTestSupport.h"

namespace qivra::mcp {
namespace {

struct FakeProbe final : SetupPermissionProbe {
    SpeechAuthorization speech = SpeechAuthorization::authorized;
    MicrophoneAccess mic = MicrophoneAccess::granted;
    SpeechAuthorization speechRecognition() override { return speech; }
    MicrophoneAccess microphone() override { return mic; }
};

TEST(MCPSetupMode, reportsBothPermissionsThenCompletesOnce) {
    FakeProbe probe;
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

TEST(MCPSetupMode, namesEveryStatus) {
    const std::pair<SpeechAuthorization, const char*> speech[] = {
        {SpeechAuthorization::notDetermined, "⏳ Speech Recognition: still not determined\n"},
        {SpeechAuthorization::denied,
         "❌ Speech Recognition: DENIED — enable in System Settings → Privacy & Security → "
         "Speech Recognition\n"},
        {SpeechAuthorization::restricted,
         "⚠️  Speech Recognition: RESTRICTED by system policy\n"},
        {SpeechAuthorization::unknown, "❓ Speech Recognition: unknown status\n"},
    };
    const std::pair<MicrophoneAccess, const char*> mic[] = {
        {MicrophoneAccess::denied,
         "❌ Microphone: DENIED — enable in System Settings → Privacy & Security → Microphone\n"},
        {MicrophoneAccess::noDevice,
         "❌ Microphone: NOT AVAILABLE — no audio capture device was found\n"},
    };
    testing::RecordingSleeper sleeper;
    for (std::size_t i = 0; i < std::size(speech); ++i) {
        FakeProbe probe;
        probe.speech = speech[i].first;
        probe.mic = mic[i % std::size(mic)].first;
        std::ostringstream out;
        runPermissionSetup(out, probe, sleeper);
        EXPECT_NE(out.str().find(speech[i].second), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(mic[i % std::size(mic)].second), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace qivra::mcp
