#include "plugins/files-system/sound/SoundPlugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/script/VolumeScripts.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimSoundPlayer.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/SilentWav.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using Params = AnyCodableMap;
using testing::described;

class SoundPluginTest : public ::testing::Test {
protected:
    SoundPluginTest() { sounds.setKnownNames({"Tink", "bell", "a/b"}); }
    std::string home(const std::string& relative) const { return (root / relative).string(); }

    testing::TempFolder root;
    platform::SimSoundPlayer sounds;
    platform::SimScriptHost scripts;
    SoundPlugin plugin{sounds, scripts, root.path()};
};

TEST_F(SoundPluginTest, ResolvesNamesThenCodesAndRefusesOtherCodes) {
    struct Case {
        Params data;
        std::int64_t code;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable(" toggleMute ")}}, 12},
        {{{"subAction", AnyCodable("soundFull")}, {"actionType", AnyCodable(10)}}, 14},
        {{{"subAction", AnyCodable("louder")}, {"actionType", AnyCodable(11)}}, 11},
        {{{"Action", AnyCodable("0")}}, 0},
        {{}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundPlugin::resolvedActionType(c.data), c.code);
    for (const std::int64_t code : {0, 2, 9, 13, 15})
        EXPECT_EQ(described(plugin.execute({{"actionType", AnyCodable(code)}}, {})),
                  "failure: Unknown sound command. Choose one from the menu.");
    EXPECT_EQ(SoundPlugin::subAction(13), "play");
}

TEST_F(SoundPluginTest, PlaysANameBeforeAPathAndKeepsNamesInsideTheSoundFolders) {
    std::ofstream(root / "click.wav", std::ios::binary) << testing::silentWav(8000, 800);
    std::ofstream(root / "notes.wav") << "not a sound";
    struct Case {
        Params data;
        std::string result;
    };
    const Case cases[] = {
        {{{"soundName", AnyCodable(" Tink ")}, {"soundPath", AnyCodable("~/missing.wav")}},
         "Played system sound “Tink”."},
        {{{"name", AnyCodable("Nope")}}, "failure: System sound not found: Nope"},
        {{{"SoundName", AnyCodable("a/b")}}, "failure: System sound not found: a/b"},
        {{{"soundName", AnyCodable("..")}}, "failure: System sound not found: .."},
        {{{"path", AnyCodable("~/click.wav")}}, "Played sound file."},
        {{{"Path", AnyCodable("~/notes.wav")}}, "failure: Cannot load sound: " + home("notes.wav")},
        {{{"soundPath", AnyCodable("~/gone.wav")}},
         "failure: The sound file “" + home("gone.wav") +
             "” can't be found. Choose it again with Browse…"},
        {{{"soundName", AnyCodable("  ")}},
         "failure: Choose a system sound or sound file to play."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(plugin.execute(c.data, {})), c.result);
    EXPECT_EQ(sounds.played(), (std::vector<std::string>{"Tink", home("click.wav")}));

    sounds.makeUnavailable("No sound device is available.");
    EXPECT_EQ(described(plugin.execute({{"soundName", AnyCodable("bell")}}, {})),
              "failure: No sound device is available.");
}

TEST_F(SoundPluginTest, ChangesTheVolumeThroughTheScriptHost) {
    struct Case {
        std::string name;
        platform::ScriptOutcome answer;
        std::string result;
        const char* script;
    };
    const Case cases[] = {
        {"volumeUp", platform::ScriptOutcome::answered(""), "Volume increased.",
         platform::volumeUpScript},
        {"soundDown", platform::ScriptOutcome::answered(""), "Volume decreased.",
         platform::volumeDownScript},
        {"mute", platform::ScriptOutcome::failed("wpctl answered: no sink"),
         "failure: wpctl answered: no sink", platform::muteToggleScript},
        {"fullVolume",
         {std::nullopt, platform::ScriptOutcome::Error{std::nullopt, "brief"}},
         "failure: brief",
         platform::fullVolumeScript},
        {"volumeFull", platform::ScriptOutcome::failed(std::nullopt),
         "failure: Could not change system volume.", platform::fullVolumeScript},
    };
    for (const Case& c : cases) {
        scripts.answerNext(c.answer);
        EXPECT_EQ(described(plugin.execute({{"subAction", AnyCodable(c.name)}}, {})), c.result);
        EXPECT_EQ(scripts.scripts().back(), c.script);
    }
}

}  // namespace
}  // namespace qivra::plugins
