#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "models/commands/ActionPlugin.h"
#include "platform/time/MainQueue.h"
#include "platform/workspace/Workspace.h"

namespace qivra::plugins {

// "URLShortcut": opens an address (any URL with a scheme) in its default
// application or a chosen one, or starts an e-mail by opening a "mailto:"
// URL built from recipient, subject and body. Nothing is ever guessed: an
// address without a scheme is refused. Workspace calls are made on the
// main thread; `execute` runs on a worker (or the main thread).
class URLPlugin final : public ActionPlugin {
public:
    enum class Command { openURL = 1, mailto = 2 };
    static std::string title(Command command);

    URLPlugin(platform::Workspace& workspace, platform::MainQueue& main)
        : workspace_(workspace), main_(main) {}

    static constexpr const char* className = "URLShortcut";
    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return false; }

    // The command number: 1 open, 2 mail; any other number names no command.
    static std::int64_t commandCode(const AnyCodableMap& data);
    static std::optional<Command> resolvedCommand(const AnyCodableMap& data);
    // The address to open (code 1) or the mail URL (code 2); nothing when
    // it cannot be made.
    static std::optional<std::string> resolvedURL(const AnyCodableMap& data);
    // The application to open it with: the bundle path `resolveApplication`
    // finds for the "Open with" text; a browser is ignored for mail.
    std::optional<std::string> resolvedApplication(Command command,
                                                   const AnyCodableMap& data) const;
    // The installed application a name, path or identifier names.
    std::optional<std::string> resolveApplication(const std::string& text) const;

    static constexpr const char* exampleAddress = "https://example.com";

private:
    platform::Workspace& workspace_;
    platform::MainQueue& main_;
};

}  // namespace qivra::plugins
