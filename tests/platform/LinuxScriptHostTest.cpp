#include "platform/linux/LinuxScriptHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// A tool folder of recording fakes: each writes its arguments, one line per
// call, to calls.txt and exits with the status given for it.
class VolumeTools {
public:
    void add(const std::string& tool, int exitStatus = 0, const std::string& complaint = "") {
        const auto path = folder / tool;
        std::ofstream(path) << "#!/bin/sh\necho \"" << tool << " $*\" >> \"" << calls().string()
                            << "\"\necho '" << complaint << "' >&2\nexit " << exitStatus << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::filesystem::path calls() const { return folder / "calls.txt"; }
    std::string recorded() const {
        std::ifstream in(calls());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testing::TempFolder folder;
};

std::string volumeScript(int level) {
    return "set volume output volume " + std::to_string(level) + "\nset volume output muted false";
}

TEST(LinuxScriptHost, SetsTheOutputVolumeWithTheFirstToolThatWorks) {
    struct Case {
        std::vector<std::string> tools;
        const char* calls;
    };
    const Case cases[] = {
        {{"wpctl", "pactl", "amixer"},
         "wpctl set-volume @DEFAULT_AUDIO_SINK@ 0.25\nwpctl set-mute @DEFAULT_AUDIO_SINK@ 0\n"},
        {{"pactl", "amixer"},
         "pactl set-sink-volume @DEFAULT_SINK@ 25%\npactl set-sink-mute @DEFAULT_SINK@ 0\n"},
        {{"amixer"}, "amixer -q sset Master 25% unmute\n"},
    };
    for (const auto& c : cases) {
        VolumeTools tools;
        for (const auto& tool : c.tools)
            tools.add(tool);
        LinuxScriptHost host(tools.folder.path());
        EXPECT_EQ(host.run(volumeScript(25)), ScriptOutcome::answered(""));
        EXPECT_EQ(tools.recorded(), c.calls);
    }
}

TEST(LinuxScriptHost, FallsBackWhenAToolFailsAndSaysWhyWhenAllDo) {
    VolumeTools tools;
    tools.add("wpctl", 1, "Could not connect to PipeWire");
    tools.add("pactl");
    LinuxScriptHost host(tools.folder.path());
    EXPECT_EQ(host.run(volumeScript(100)), ScriptOutcome::answered(""));
    EXPECT_EQ(tools.recorded(),
              "wpctl set-volume @DEFAULT_AUDIO_SINK@ 1\n"
              "pactl set-sink-volume @DEFAULT_SINK@ 100%\npactl set-sink-mute @DEFAULT_SINK@ 0\n");

    VolumeTools broken;
    broken.add("amixer", 1, "amixer: Unable to find simple control Master");
    EXPECT_EQ(LinuxScriptHost(broken.folder.path()).run(volumeScript(0)),
              ScriptOutcome::failed("Could not set output volume: amixer answered: amixer: Unable "
                                    "to find simple control Master."));
    VolumeTools none;
    EXPECT_EQ(LinuxScriptHost(none.folder.path()).run(volumeScript(0)),
              ScriptOutcome::failed("Could not set output volume: none of wpctl (PipeWire), pactl "
                                    "(PulseAudio) or amixer (ALSA) is installed."));
}

TEST(LinuxScriptHost, RunsNoOtherScript) {
    VolumeTools tools;
    tools.add("pactl");
    LinuxScriptHost host(tools.folder.path());
    const std::vector<std::string> scripts{
        volumeScript(101),
        "set volume output volume -1\nset volume output muted false",
        "set volume output volume 050\nset volume output muted false",
        "set volume output volume 5; do shell script \"rm\"\nset volume output muted false",
        "set volume output volume 5",
        "tell application \"Finder\" to get selection"};
    for (const auto& script : scripts) {
        const auto outcome = host.run(script);
        ASSERT_TRUE(outcome.error) << script;
        EXPECT_EQ(outcome.error->message.value_or("").find("permission"), std::string::npos);
        EXPECT_EQ(outcome.error->message.value_or("").find("not allowed"), std::string::npos);
    }
    EXPECT_EQ(tools.recorded(), "") << "no tool ran";
    EXPECT_EQ(LinuxScriptHost::outputVolumeLevel(volumeScript(0)), 0);
    EXPECT_FALSE(host.status().usable());
}

}  // namespace
}  // namespace qivra::platform
