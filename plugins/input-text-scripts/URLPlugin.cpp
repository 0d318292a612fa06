#include "plugins/input-text-scripts/URLPlugin.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "platform/text/UrlText.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

constexpr char Q = '"';

bool isMailName(const std::optional<std::string>& subAction) {
    return subAction && (*subAction == "email" || *subAction == "mailto" || *subAction == "mail");
}

// The first key holding a text that is not blank, trimmed; empty otherwise.
std::string firstNonBlank(const AnyCodableMap& data, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (auto text = stringParameter(data, key)) {
            auto trimmed = platform::trimmedWhitespace(*text);
            if (!trimmed.empty()) return trimmed;
        }
    }
    return {};
}

bool readsAsMail(const AnyCodableMap& data, std::string_view key) {
    const auto value = firstInteger(data, {key});
    return value && *value == 2;
}

std::string addressToOpen(const AnyCodableMap& data) {
    if (readsAsMail(data, "actionType") || readsAsMail(data, "Action")) return {};
    return firstNonBlank(data, {"url", "URL", "Address", "address", "Path", "path"});
}

std::string applicationText(const AnyCodableMap& data) {
    return firstNonBlank(data,
                         {"applicationPath", "AppPath", "appPath", "application", "Application"});
}

std::string recipient(const AnyCodableMap& data) {
    if (auto to = firstNonBlank(data, {"address", "Address", "to"}); !to.empty()) return to;
    if (data.contains("address")) return {};
    for (const auto key : {"url", "URL"}) {
        const auto text = stringParameter(data, key);
        if (!text) continue;
        auto trimmed = platform::trimmedWhitespace(*text);
        if (trimmed.empty() || trimmed.find("://") != std::string::npos) continue;
        if (trimmed.starts_with("mailto:")) trimmed.erase(0, 7);
        return trimmed;
    }
    return {};
}

// "host.name:8080[/path]": a dotted host with a port, not a scheme.
bool looksLikeHostWithPort(const std::string& text) {
    if (text.find("://") != std::string::npos) return false;
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string host = text.substr(0, colon);
    const std::string rest = text.substr(colon + 1);
    if (rest.find(':') != std::string::npos || host.find('.') == std::string::npos) return false;
    const std::string port = rest.substr(0, rest.find('/'));
    return !port.empty() && std::all_of(port.begin(), port.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::optional<std::string> normalizedAddress(const std::string& address) {
    if (address.empty() || looksLikeHostWithPort(address)) return std::nullopt;
    if (platform::urlScheme(address)) return address;
    const std::string encoded =
        platform::percentEncoded(address, std::string(platform::urlQueryAllowed) + "#%");
    if (encoded == address || !platform::urlScheme(encoded)) return std::nullopt;
    return encoded;
}

std::optional<std::string> mailURL(const AnyCodableMap& data) {
    const std::string to = recipient(data);
    if (to.empty()) return std::nullopt;
    std::string allowed;
    for (const char c : platform::urlQueryAllowed)
        if (std::string_view("&+?=#").find(c) == std::string_view::npos) allowed.push_back(c);
    std::string url = "mailto:" + platform::percentEncoded(to, allowed);
    std::vector<std::string> items;
    const auto subject = firstString(data, {"subject", "Subject"});
    if (subject && !subject->empty())
        items.push_back("subject=" + platform::percentEncoded(*subject, allowed));
    const auto body = firstString(data, {"message", "Message", "body"});
    if (body && !body->empty()) items.push_back("body=" + platform::percentEncoded(*body, allowed));
    for (std::size_t i = 0; i < items.size(); ++i)
        url += (i == 0 ? "?" : "&") + items[i];
    if (!platform::urlScheme(url)) return std::nullopt;
    return url;
}

bool namesBrowser(const std::string& application) {
    static constexpr std::array<std::string_view, 10> browsers{
        "safari", "chrome", "firefox", "edge",     "opera",
        "brave",  "arc",    "vivaldi", "chromium", "comet"};
    const std::string name = platform::lowercased(
        std::filesystem::path(application).replace_extension().filename().string());
    return std::any_of(browsers.begin(), browsers.end(), [&](std::string_view browser) {
        return name.find(browser) != std::string::npos;
    });
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string URLPlugin::title(Command command) {
    return command == Command::mailto ? "Create Mail" : "Open URL";
}

std::int64_t URLPlugin::commandCode(const AnyCodableMap& data) {
    const auto subAction = stringParameter(data, "subAction");
    const auto number = firstInteger(data, {"actionType", "Action"});
    if (number && *number != 0 && *number != 1) return *number;
    if (!number || *number == 0) {
        if (isMailName(subAction)) return 2;
    }
    if (isMailName(subAction) && addressToOpen(data).empty()) return 2;
    return 1;
}

std::optional<URLPlugin::Command> URLPlugin::resolvedCommand(const AnyCodableMap& data) {
    switch (commandCode(data)) {
        case 1:
            return Command::openURL;
        case 2:
            return Command::mailto;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> URLPlugin::resolvedURL(const AnyCodableMap& data) {
    switch (commandCode(data)) {
        case 1:
            return normalizedAddress(addressToOpen(data));
        case 2:
            return mailURL(data);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> URLPlugin::resolveApplication(const std::string& text) const {
    return main_.callOnMain([&] { return workspace_.resolveApplication(text); });
}

std::optional<std::string> URLPlugin::resolvedApplication(Command command,
                                                          const AnyCodableMap& data) const {
    const std::string text = applicationText(data);
    if (text.empty() || (command == Command::mailto && namesBrowser(text))) return std::nullopt;
    return resolveApplication(text);
}

std::optional<std::string> URLPlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = commandCode(data);
    if (code != 1 && code != 2)
        return "Unknown URL command " + std::to_string(code) +
               ". Choose Open URL or Create Mail from the menu.";
    if (code == 2) {
        const std::string to = recipient(data);
        if (to.empty()) return std::string("Enter the recipient's email address in the To field.");
        if (!mailURL(data)) return "The address " + (Q + to + Q) + " isn't a valid email address.";
    } else {
        const std::string address = addressToOpen(data);
        if (address.empty())
            return "Enter the URL to open, for example " + std::string(exampleAddress);
        if (!normalizedAddress(address)) {
            const bool blank = std::any_of(address.begin(), address.end(),
                                           [](unsigned char c) { return std::isspace(c) != 0; });
            if (blank) return "The address " + (Q + address + Q) + " isn't correct.";
            if (!platform::urlScheme(address) || looksLikeHostWithPort(address))
                return "The address " + (Q + address + Q) +
                       " has no scheme. Type the full address, for example https://" + address;
            return "The address " + (Q + address + Q) + " isn't correct.";
        }
    }
    const std::string application = applicationText(data);
    const bool ignored = code == 2 && namesBrowser(application);
    if (!application.empty() && !ignored && !resolveApplication(application))
        return "The application " + (Q + application + Q) +
               " can't be found. Choose it again with Browse…, " +
               "or leave the Open with field empty to use the " +
               (code == 2 ? "default mail app" : "default browser") + ".";
    return std::nullopt;
}

PluginResult URLPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const auto command = resolvedCommand(data);
    const auto url = resolvedURL(data);
    if (!command || !url)
        return PluginResult::failure("Unknown URL action: " + std::to_string(commandCode(data)));
    if (const auto application = resolvedApplication(*command, data)) {
        // Started with the address as its argument, never through a shell.
        const bool started = main_.callOnMain(
            [&] { return workspace_.openApplication(*application, {*url}).has_value(); });
        if (!started)
            return PluginResult::failure(fileName(*application) + " could not open " + *url +
                                         ": the application could not be started.");
        return PluginResult::success();
    }
    if (const auto scheme = platform::urlScheme(*url)) {
        // Desktop entries name the schemes they handle in lower case.
        const std::string handled = platform::lowercased(*scheme);
        if (!main_.callOnMain([&] { return workspace_.hasURLHandler(handled); }))
            return PluginResult::failure(
                "No application on this computer can open " + *scheme +
                ": addresses (no desktop entry handles x-scheme-handler/" + handled +
                "). Check the URL, or install or choose an application to open it with.");
    }
    if (!main_.callOnMain([&] { return workspace_.openURL(*url); }))
        return PluginResult::failure("Could not open " + *url);
    return PluginResult::success();
}

}  // namespace qivra::plugins
