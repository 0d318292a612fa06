#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// What a script run answered: its result text, or the error it reported.
struct ScriptOutcome {
    struct Error {
        // The host's message; nothing when the error came without one.
        std::optional<std::string> message;
        // A user script's error may also carry a short form and a number.
        std::optional<std::string> briefMessage = std::nullopt;
        std::optional<std::int64_t> number = std::nullopt;
        bool operator==(const Error&) const = default;
    };
    std::optional<std::string> text;
    std::optional<Error> error;

    static ScriptOutcome answered(std::string text) { return {std::move(text), std::nullopt}; }
    static ScriptOutcome failed(std::optional<std::string> message) {
        return {std::nullopt, Error{std::move(message)}};
    }
    bool operator==(const ScriptOutcome&) const = default;
};

// Variables a script's programs get besides this process's environment
// (a terminal's shell), or that a user script reads by name.
using ScriptEnvironment = std::vector<std::pair<std::string, std::string>>;

// A user script file that did not load: the load's error, when it gave one.
struct ScriptLoadFailure {
    std::optional<ScriptOutcome::Error> error;
    bool operator==(const ScriptLoadFailure&) const = default;
};

// Asks other applications for what they only tell through their scripting
// interface (the file manager's selection, an application's elements, a
// terminal that runs a line), in the AppleScript source the commands store,
// and runs the user's own scripts where the system has a script language
// for them. Callable from any thread; a backend hops to the main thread
// itself when it needs to.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual SeamStatus status() const = 0;
    virtual ScriptOutcome run(const std::string& source,
                              const ScriptEnvironment& environment = {}) = 0;

    // Whether the user's own scripts run here, with the reason when not.
    virtual SeamStatus userScriptStatus() const = 0;
    // Compiles `source` and runs it, `environment` readable through
    // "system attribute"; nothing when it does not compile.
    virtual std::optional<ScriptOutcome> runUserSource(const std::string& source,
                                                       const ScriptEnvironment& environment) = 0;
    // Loads a script file (compiled, or source text) and runs it.
    virtual std::variant<ScriptOutcome, ScriptLoadFailure> runUserFile(
        const std::filesystem::path& file, const ScriptEnvironment& environment) = 0;
};

}  // namespace qivra::platform
