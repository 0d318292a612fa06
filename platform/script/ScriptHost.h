#pragma once

#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// What a script run answered: its result text, or the error it reported.
struct ScriptOutcome {
    struct Error {
        // The host's message; nothing when the error came without one.
        std::optional<std::string> message;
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

// Asks other applications for what they only tell through their scripting
// interface (the file manager's selection, an application's elements), in
// the AppleScript source the commands store. Callable from any thread; a
// backend hops to the main thread itself when it needs to.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual SeamStatus status() const = 0;
    virtual ScriptOutcome run(const std::string& source) = 0;
};

}  // namespace qivra::platform
