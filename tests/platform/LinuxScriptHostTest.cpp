#include "platform/linux/LinuxScriptHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/script/FinderScripts.h"
#include "platform/script/TerminalScript.h"
#include "platform/script/VolumeScripts.h"
#include "platform/sim/SimFileManager.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// A tool folder of recording fakes: each writes its arguments, one line per
// call, to calls.txt and exits with the status given for it.
class VolumeTools {
public:
    void add(const std::string& tool, int exitStatus = 0, const std::string& complaint = "",
             const std::string& reply = "") {
        const auto path = folder / tool;
        std::ofstream(path) << "#!/bin/sh\necho \"" << tool << " $*\" >> \"" << calls().string()
                            << "\"\nprintf '%s' '" << reply << "'\necho '" << complaint
                            << "' >&2\nexit " << exitStatus << "\n";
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

TEST(LinuxScriptHost, StepsMutesAndFillsTheVolumeFromTheLevelTheToolReports) {
    const std::string up = volumeUpScript;
    const std::string down = volumeDownScript;
    struct Case {
        std::string tool;
        std::string reply;  // what a level query prints
        std::string script;
        std::string calls;
    };
    const Case cases[] = {
        {"wpctl", "Volume: 0.95\n", up,
         "wpctl get-volume @DEFAULT_AUDIO_SINK@\nwpctl set-volume @DEFAULT_AUDIO_SINK@ 1\n"},
        {"wpctl", "Volume: 0.08 [MUTED]\n", down,
         "wpctl get-volume @DEFAULT_AUDIO_SINK@\nwpctl set-volume @DEFAULT_AUDIO_SINK@ 0.01\n"},
        {"pactl", "Volume: front-left: 26214 /  40% / -23.88 dB,   front-right: 26214 /  40%\n", up,
         "pactl get-sink-volume @DEFAULT_SINK@\npactl set-sink-volume @DEFAULT_SINK@ 50%\n"},
        {"amixer", "  Front Left: Playback 52428 [80%] [on]\n", down,
         "amixer get Master\namixer -q sset Master 70%\n"},
        {"wpctl", "", muteToggleScript, "wpctl set-mute @DEFAULT_AUDIO_SINK@ toggle\n"},
        {"pactl", "", muteToggleScript, "pactl set-sink-mute @DEFAULT_SINK@ toggle\n"},
        {"amixer", "", fullVolumeScript, "amixer -q sset Master 100%\n"},
    };
    for (const Case& c : cases) {
        VolumeTools tools;
        tools.add(c.tool, 0, "", c.reply);
        EXPECT_EQ(LinuxScriptHost(tools.folder.path()).run(c.script), ScriptOutcome::answered(""));
        EXPECT_EQ(tools.recorded(), c.calls);
    }
    // A tool that tells no level gives way to the next.
    VolumeTools mixed;
    mixed.add("wpctl", 0, "", "nonsense");
    mixed.add("amixer", 0, "", "[5%]");
    EXPECT_EQ(LinuxScriptHost(mixed.folder.path()).run(up), ScriptOutcome::answered(""));
    EXPECT_EQ(
        mixed.recorded(),
        "wpctl get-volume @DEFAULT_AUDIO_SINK@\namixer get Master\namixer -q sset Master 15%\n");
    VolumeTools none;
    EXPECT_EQ(LinuxScriptHost(none.folder.path()).run(down),
              ScriptOutcome::failed("Could not change output volume: none of wpctl (PipeWire), "
                                    "pactl (PulseAudio) or amixer (ALSA) is installed."));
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

TEST(LinuxScriptHost, RunsTheTerminalScriptsLineInATerminalWithTheValuesInItsEnvironment) {
    testing::TempFolder tools;
    const auto terminal = tools / "x-terminal-emulator";
    // Records its arguments, then runs what follows "-e" as a terminal would.
    std::ofstream(terminal) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << (tools / "argv").string()
                            << "'\n[ \"$1\" = -e ] || exit 9\nshift\nexec \"$@\"\n";
    std::filesystem::permissions(terminal, std::filesystem::perms::owner_all);
    const auto written = tools / "written";
    const std::string line =
        "cd '" + tools.path().string() +
        "' && printf %s \"${QIVRA_CLIPBOARD}\" > written.part && mv written.part written";
    const std::string value = "$(touch C) \"quoted\" 'single' \\";

    LinuxScriptHost host(tools.path());
    EXPECT_EQ(host.run(terminalScript(line), {{"QIVRA_CLIPBOARD", value}}),
              ScriptOutcome::answered(""));
    // The line runs on in the terminal after the script answered; its file
    // appears whole (renamed into place) once the line has run.
    for (int wait = 0; wait < 1000 && !std::filesystem::exists(written); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), value);
    EXPECT_FALSE(std::filesystem::exists(tools / "C"));
    std::ifstream argv(tools / "argv");
    std::stringstream arguments;
    arguments << argv.rdbuf();
    EXPECT_EQ(arguments.str(), "-e|/bin/zsh|-c|" + line + "\nexec /bin/zsh -i|");

    // No terminal: an error without a message.
    testing::TempFolder empty;
    EXPECT_EQ(LinuxScriptHost(empty.path()).run(terminalScript("ls")),
              ScriptOutcome::failed(std::nullopt));
}

TEST(LinuxScriptHost, ShowsAPlainFolderScriptsFolderAndRefusesWindowOptions) {
    SimFileManager fileManager;
    LinuxScriptHost host("/nonexistent", &fileManager);
    const FinderWindowRequest plain{"/home/u/Shared Files/x \"y\"", false, false, 3, std::nullopt};
    EXPECT_EQ(host.run(finderWindowScript(plain)), ScriptOutcome::answered(""));
    EXPECT_EQ(fileManager.shownFolders(),
              std::vector<std::filesystem::path>{"/home/u/Shared Files/x \"y\""});
    for (const FinderWindowRequest& options :
         {FinderWindowRequest{"/a", false, false, 1, std::nullopt},
          FinderWindowRequest{"/a", true, false, 3, std::nullopt},
          FinderWindowRequest{"/a", false, true, 3, std::nullopt},
          FinderWindowRequest{"/a", false, false, 3, FinderBounds{0, 0, 10, 10}}}) {
        const auto outcome = host.run(finderWindowScript(options));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->message, LinuxScriptHost::noWindowOptions);
        // None of the words that would read as a refused permission.
        for (const char* word : {"not authorized", "not allowed", "not permitted", "osstatus"})
            EXPECT_EQ(outcome.error->message->find(word), std::string::npos);
    }
    fileManager.refuse(true);
    EXPECT_TRUE(host.run(finderWindowScript(plain)).error);
    EXPECT_EQ(fileManager.shownFolders().size(), 2u);
    // Selection scripts are not the file manager's to answer.
    EXPECT_TRUE(host.run(finderSelectionScript).error);
    EXPECT_EQ(fileManager.shownFolders().size(), 2u);
}

TEST(TerminalScript, OnlyTheExactScriptIsRecognised) {
    const std::string line = R"(echo "a\b" \" end)";
    const std::string script = terminalScript(line);
    EXPECT_EQ(terminalScriptLine(script), line);
    EXPECT_EQ(terminalScriptLine(terminalScript("")), "");
    std::string otherSecond = script;
    otherSecond.replace(otherSecond.rfind("echo"), 4, "rm -");
    const std::vector<std::string> others{
        script + "\n",
        " " + script,
        otherSecond,
        terminalScript("x").replace(script.find("do script \"") + 11, 1, "\"x"),
        "tell application \"Terminal\"\n    activate\nend tell",
    };
    for (const auto& other : others)
        EXPECT_EQ(terminalScriptLine(other), std::nullopt) << other;
    // A quote the builder would have escaped, or a stray backslash, is refused.
    const auto withLiteral = [](const std::string& literal) {
        return "tell application \"Terminal\"\n    activate\n    if (count of windows) is 0 "
               "then\n        do script \"" +
               literal + "\"\n    else\n        do script \"" + literal +
               "\" in front window\n    end if\nend tell";
    };
    EXPECT_EQ(terminalScriptLine(withLiteral(R"(a\\b)")), R"(a\b)");
    EXPECT_EQ(terminalScriptLine(withLiteral(R"(a"b)")), std::nullopt);
    EXPECT_EQ(terminalScriptLine(withLiteral(R"(a\nb)")), std::nullopt);
}

}  // namespace
}  // namespace qivra::platform
