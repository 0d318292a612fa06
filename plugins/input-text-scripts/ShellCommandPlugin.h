#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "models/commands/ProgramText.h"
#include "platform/process/ProcessRunner.h"
#include "platform/script/ScriptHost.h"

namespace qivra::plugins {

// "CommandShortcut": runs a shell line, typed into the command or read from
// a text file, with "<shell> -c <line>" in the background (standard input
// at /dev/null, both outputs captured, no time limit; a stop of the run
// ends the child's whole process group), or in a terminal window through
// the script host's terminal script. Templates in the typed line reach it
// as references to environment variables (ProgramTextParameters), so a
// value is never run. `execute` blocks its thread until the child is gone;
// any thread.
class ShellCommandPlugin final : public ActionPlugin, public ProgramTextParameters {
public:
    static constexpr const char* className = "CommandShortcut";
    static constexpr const char* fallbackShell = "/bin/sh";
    // How much of each output stream a result shows.
    static constexpr std::size_t outputLimit = 2000;

    // `shell` runs every line ("<shell> -c <line>") through `processes`.
    ShellCommandPlugin(platform::ScriptHost& scripts, const platform::ProcessRunner& processes,
                       std::string shell);
    // The user's login shell ($SHELL) as shellFor chooses it.
    static std::string availableShell();
    // `loginShell` when it is an absolute path to a POSIX shell that can be
    // run, else /bin/sh: templates reach a line as "${NAME}" references,
    // which only POSIX shells read.
    static std::string shellFor(std::string_view loginShell);
    // 1 runs the typed command, 2 a command file; as the command runs.
    static std::int64_t runMode(const AnyCodableMap& data);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    std::vector<std::string> programTextKeys() const override;
    Language programLanguage() const override { return Language::shell; }

    PluginResult runShellCommand(const std::string& line,
                                 const platform::ScriptEnvironment& environment,
                                 const std::stop_token& stop) const;
    PluginResult runCommandInTerminal(const std::string& line,
                                      const platform::ScriptEnvironment& environment) const;

private:
    platform::ScriptHost& scripts_;
    const platform::ProcessRunner& processes_;
    std::string shell_;
};

}  // namespace qivra::plugins
