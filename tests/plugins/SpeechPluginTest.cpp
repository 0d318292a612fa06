#include "plugins/files-system/speech/SpeechPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using Params = AnyCodableMap;
using testing::described;

class SpeechPluginTest : public ::testing::Test {
protected:
    SpeechPluginTest() {
        registration = notifications.observe(SpeechPlugin::notificationName,
                                             [this](const platform::UserInfo& info) {
                                                 EXPECT_TRUE(loop.isMainThread());
                                                 posted.push_back(info);
                                             });
    }
    PluginResult run(const Params& data) {
        auto result = testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
        loop.runUntilIdle();
        return result;
    }

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    platform::SimClipboard clipboard{loop};
    SpeechPlugin plugin{notifications, loop, clipboard};
    platform::NotificationCenter::Registration registration;
    std::vector<platform::UserInfo> posted;
};

TEST_F(SpeechPluginTest, PostsTheRequestOnTheMainThreadAndReportsIt) {
    const auto result = run({{"subAction", AnyCodable("say")},
                             {"text", AnyCodable(" hi ")},
                             {"rate", AnyCodable("180.9")},
                             {"Voice", AnyCodable("en-gb")}});
    EXPECT_EQ(described(result), "Speaking: hi");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(
        posted[0],
        (platform::UserInfo{
            {"action", "speak"}, {"text", "hi"}, {"voice", "en-gb"}, {"rate", std::int64_t{180}}}));
    EXPECT_EQ(platform::integerValue(posted[0], "rate"), 180);

    const std::string long121(121, 'x');
    EXPECT_EQ(described(run({{"text", AnyCodable(long121)}})),
              "Speaking: " + std::string(120, 'x') + "…");
    EXPECT_EQ(platform::textValue(posted.back(), "text"), long121);
    EXPECT_EQ(described(run({{"text", AnyCodable(std::string(120, 'y'))}})),
              "Speaking: " + std::string(120, 'y'));

    EXPECT_EQ(described(run({{"subAction", AnyCodable("listen")},
                             {"duration", AnyCodable("5")},
                             {"timeout", AnyCodable(2)}})),
              "Started listening to the default microphone of the sound server (PulseAudio or "
              "PipeWire).");
    EXPECT_EQ(platform::numberValue(posted.back(), "duration"), 2.0);
    run({{"subAction", AnyCodable("toggleWake")}, {"duration", AnyCodable(0)}});
    EXPECT_EQ(posted.back(), (platform::UserInfo{{"action", "toggleWake"}}));
}

TEST_F(SpeechPluginTest, RefusesBadCommandsWithoutPosting) {
    struct Case {
        Params data;
        std::string failure;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable("Speak")}}, "Unknown speech command. Choose one from the menu."},
        {{{"subAction", AnyCodable("setRate")}, {"rate", AnyCodable(79)}},
         "Speaking rate must be between 80 and 400 words per minute."},
        {{{"subAction", AnyCodable("setRate")}, {"Rate", AnyCodable(401)}},
         "Speaking rate must be between 80 and 400 words per minute."},
        {{{"subAction", AnyCodable("setRate")}, {"rate", AnyCodable("fast")}},
         "Enter a speaking rate in words per minute (80-400)."},
        {{{"subAction", AnyCodable("setRate")}, {"rate", AnyCodable("1e300")}},
         "Enter a speaking rate in words per minute (80-400)."},
        {{{"subAction", AnyCodable("setRate")}, {"rate", AnyCodable("nan")}},
         "Enter a speaking rate in words per minute (80-400)."},
        {{{"text", AnyCodable("   ")}}, "Enter the text to speak."},
        {{{"actionType", AnyCodable(9)}}, "Enter a voice name, for example English_(America)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(run(c.data)), "failure: " + c.failure);
    clipboard.setContents({{"image/png", "\x89PNG"}});
    EXPECT_EQ(described(run({{"actionType", AnyCodable(1)}})),
              "failure: Clipboard is empty or not text.");
    clipboard.setContent("  \n ");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("clipboard")}})),
              "failure: Clipboard is empty or not text.");
    EXPECT_TRUE(posted.empty());
    clipboard.setContent(" read me ");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("clipboard")}, {"rate", AnyCodable(200)}})),
              "Speaking the clipboard: read me");
    EXPECT_EQ(described(run({{"subAction", AnyCodable("setRate")}, {"rate", AnyCodable(" 400 ")}})),
              "The speaking rate is now 400 words per minute.");
}

// Without a sound server a command that speaks or may start listening
// fails with the reason the audio seams give, and asks the speech manager
// for nothing; commands that need no sound still go through.
TEST_F(SpeechPluginTest, WithoutASoundServerSpeakingAndListeningFailWithTheReason) {
    platform::SimAudioOutput speaker{loop};
    platform::SimAudioInput microphone;
    SpeechPlugin withAudio{notifications, loop, clipboard, {&speaker, &microphone}};
    const auto runWithAudio = [&](const Params& data) {
        auto result =
            testing::runOnWorker(loop, [&] { return withAudio.execute(data, {}); }).result;
        loop.runUntilIdle();
        return result;
    };
    clipboard.setContent("read me");
    EXPECT_EQ(described(runWithAudio({{"text", AnyCodable("hello")}})), "Speaking: hello");
    ASSERT_EQ(posted.size(), 1u);

    speaker.makeUnavailable(platform::noSoundServerMessage);
    microphone.makeUnavailable(platform::noSoundServerMessage);
    const std::string failure = std::string("failure: ") + platform::noSoundServerMessage;
    for (const char* command : {"speak", "speakClipboard", "startListening", "toggleListen",
                                "startVoiceWake", "toggleWake"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(described(runWithAudio(
                      {{"subAction", AnyCodable(command)}, {"text", AnyCodable("hello")}})),
                  failure);
    }
    EXPECT_EQ(posted.size(), 1u);
    for (const char* command : {"cancelSpeech", "stopListening", "stopVoiceWake"})
        EXPECT_NE(described(runWithAudio({{"subAction", AnyCodable(command)}})), failure)
            << command;
    EXPECT_EQ(posted.size(), 4u);
}

TEST(SpeechPluginStaticsTest, ResolvesNamesBeforeCodesBeforeUnknownNames) {
    struct Case {
        Params data;
        std::string command;
    };
    const Case cases[] = {
        {{}, "speak"},
        {{{"subAction", AnyCodable(" toggleListening ")}}, "toggleListen"},
        {{{"subAction", AnyCodable("Speak")}}, "Speak"},
        {{{"subAction", AnyCodable("Speak")}, {"actionType", AnyCodable(3)}}, "startListening"},
        {{{"actionType", AnyCodable(0)}}, "speak"},
        {{{"actionType", AnyCodable(11)}}, "speak"},
        {{{"subAction", AnyCodable("setRate")}, {"actionType", AnyCodable(1)}}, "setRate"},
        {{{"Action", AnyCodable("10")}}, "setRate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeechPlugin::resolvedSubAction(c.data), c.command);
    EXPECT_EQ(SpeechPlugin::knownSubActions().size(), 11u);
    EXPECT_EQ(SpeechPlugin::durationValue({{"duration", AnyCodable(true)}}), 1.0);
    EXPECT_EQ(SpeechPlugin::durationValue({{"duration", AnyCodable("3")}}), std::nullopt);
    EXPECT_EQ(SpeechPlugin::rateValue({{"rate", AnyCodable(" -12.7 ")}}), -12);
    EXPECT_EQ(SpeechPlugin::rateValue({{"rate", AnyCodable("99999999999999999999")}}),
              std::nullopt);
}

TEST(SpeechPluginStaticsTest, MatchesWakePhrases) {
    EXPECT_EQ(SpeechPlugin::normalizeWakeHeardText("  Hey,   QIVRA!!  Über-Mensch! "),
              "hey qivra über mensch");
    EXPECT_EQ(SpeechPlugin::wakeWordVariants("  "),
              (std::vector<std::string>{"hey qivra", "hey kiv ra"}));
    const auto computer = SpeechPlugin::wakeContextualStrings("Hey Computer");
    EXPECT_EQ(computer, (std::vector<std::string>{"computer", "hey computer", "heycomputer",
                                                  "ok computer", "okay computer"}));
    const auto named = SpeechPlugin::wakeWordVariants("hey qivra");
    EXPECT_EQ(named.size(), 21u);  // the phrase, its joined form and the 20 name forms, once each
    struct Case {
        std::string heard;
        std::string configured;
        bool matches;
    };
    const Case cases[] = {
        {"well, ok computer, go", "hey computer", true},
        {"?!...", "hey computer", false},
        {"", "hey qivra", false},
        {"Hey Kivra, open mail", "hey qivra", true},
        {"hay, give ra a call", "Hey Qivra", true},
        {"hey there ra", "hey qivra", true},
        {"hey there", "hey qivra", false},
        {"hey rabbit", "hey qivra", false},
        {"a kiv ra", "hey qivra", true},
        {"qivra", "computer", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeechPlugin::matchesWakePhrase(c.heard, c.configured), c.matches) << c.heard;
}

}  // namespace
}  // namespace qivra::plugins
