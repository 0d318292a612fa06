#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "models/commands/ProgramText.h"
#include "platform/script/ScriptHost.h"

namespace qivra::plugins {

// "AppleScriptShortcut": runs AppleScript text typed into the command, or
// a script file (compiled, or source text), through the script host's user
// scripts, and answers with the script's result. Where the host runs no
// user scripts (Linux) every run fails with the host's reason. Templates in
// the typed text reach the script as `(system attribute "NAME")`. Any
// thread: the host hops to the main thread itself.
class AppleScriptPlugin final : public ActionPlugin, public ProgramTextParameters {
public:
    static constexpr const char* className = "AppleScriptShortcut";

    explicit AppleScriptPlugin(platform::ScriptHost& scripts) : scripts_(scripts) {}

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    std::vector<std::string> programTextKeys() const override;
    Language programLanguage() const override { return Language::appleScript; }

    // The words of a script's error: its message, its short message, its
    // number, or "AppleScript error.".
    static std::string appleScriptErrorMessage(const platform::ScriptOutcome::Error& error);
    // 1 runs the typed script, 2 a script file; as the command runs.
    static std::int64_t runMode(const AnyCodableMap& data);

private:
    PluginResult runAppleScriptFile(const std::string& path,
                                    const platform::ScriptEnvironment& environment);
    // The result of a file run, or nothing when it did not load and said
    // nothing about why.
    std::optional<PluginResult> loadAndRunAppleScript(
        const std::string& path, const platform::ScriptEnvironment& environment);
    PluginResult runSource(const std::string& source,
                           const platform::ScriptEnvironment& environment);

    platform::ScriptHost& scripts_;
};

}  // namespace qivra::plugins
