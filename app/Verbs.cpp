#include "app/Verbs.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "app/AppIntents.h"
#include "app/ProductBus.h"
#include "engine/LegacyAppDetector.h"

namespace qivra::app {

namespace {

VerbCall intent(std::string method, std::string signature = {},
                nlohmann::json arguments = nullptr) {
    return {ProductBus::intentsInterface, std::move(method), std::move(signature),
            std::move(arguments)};
}

VerbRequest usage(std::string text) {
    return {std::nullopt, std::move(text)};
}

bool isLink(const std::string& argument) {
    const auto colon = argument.find(':');
    return colon != std::string::npos &&
           (argument.compare(0, colon, "qivra") == 0 || argument.compare(0, colon, "Qivra") == 0);
}

// Options Qt's application object takes itself, with one dash or two and
// perhaps "=value": a session manager restores a program with "-session ID",
// and users pass "-display" or "-style". They start the application, which
// hands them to Qt.
bool isQtOption(const std::string& argument) {
    static constexpr std::string_view options[] = {
        "session",     "display",       "name",
        "platform",    "platformtheme", "platformpluginpath",
        "plugin",      "style",         "stylesheet",
        "reverse",     "qmljsdebugger", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",  "title",
        "geometry",    "sync",          "visual",
        "ncols",       "cmap",          "nograb",
        "dograb",      "widgetcount"};
    std::string_view name = argument;
    if (!name.starts_with('-')) return false;
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    name = name.substr(0, name.find('='));
    return std::find(std::begin(options), std::end(options), name) != std::end(options);
}

nlohmann::json withToken(nlohmann::json arguments, const platform::Environment& environment) {
    if (const auto token = environment("QIVRA_RUN_TOKEN")) arguments["token"] = *token;
    return arguments;
}

constexpr VerbUsage verbTable[] = {
    {"--status", "", "Say whether the engine runs."},
    {"--start", "",
     "Start the engine (and Qivra Pro first when it is not running), with the token in "
     "QIVRA_RUN_TOKEN."},
    {"--stop", "",
     "Stop the engine (no launcher fires until it starts again), with the token in "
     "QIVRA_RUN_TOKEN."},
    {"--list-shortcuts", "", "Print each shortcut's ID and name, one a line."},
    {"--run", "NAME", "Run the shortcut named NAME, with the token in QIVRA_RUN_TOKEN."},
    {"--run-id", "ID", "Run the shortcut whose ID is ID, with the token in QIVRA_RUN_TOKEN."},
    {"--open-editor", "[--guide GUIDE] [--app APP] [--hotkey KEYS]",
     "Open the editor, on a guide when one is named."},
    {"--mcp-token", "", "Print the token an MCP client passes in QIVRA_MCP_TOKEN."},
    {"--help", "", "Print this help."},
    {"--version", "", "Print the version."},
};

}  // namespace

std::span<const VerbUsage> verbUsages() {
    return verbTable;
}

std::string helpText() {
    std::string text =
        "Usage: qivra-pro                 start Qivra Pro (or bring the running one forward)\n"
        "       qivra-pro VERB [ARGUMENTS]\n"
        "       qivra-pro qivra://LINK    open a qivra:// link, as clicking it would\n"
        "       qivra-pro -session ID     start with Qt's own options (-session, -display,\n"
        "                                 -platform, -style...), as a session manager may\n"
        "\n"
        "Verbs (sent to the running Qivra Pro, which is started when needed):\n";
    for (const auto& row : verbTable) {
        std::string left = "  " + std::string(row.verb);
        if (!row.arguments.empty()) left += " " + std::string(row.arguments);
        text += left + "\n      " + std::string(row.summary) + "\n";
    }
    text +=
        "\n"
        "Exit status:\n"
        "  0  done\n"
        "  1  Qivra Pro refused or failed the request, or is not running\n"
        "  2  the command line is wrong (the usage goes to standard error)\n"
        "\n"
        "Environment:\n"
        "  QIVRA_RUN_TOKEN   the run token --start, --stop, --run and --run-id pass\n"
        "                    (never an argument, which other users could read)\n"
        "  QIVRA_MCP_TOKEN   the token QivraProMCP passes to Qivra Pro\n"
        "  QIVRA_PLATFORM    \"sim\" runs on simulated devices; \"linux\" (the default) on\n"
        "                    the desktop\n"
        "\n"
        "Files (XDG folders; the defaults shown):\n"
        "  ~/.local/share/qivra-pro/store/DataStore.json   shortcuts, launchers and contexts\n"
        "  ~/.local/share/qivra-pro/                       also speech models and skills\n"
        "  ~/.config/qivra-pro/                            settings\n"
        "  ~/.cache/qivra-pro/                             caches\n"
        "  ~/.local/state/qivra-pro/                       logs\n"
        "Secrets (tokens, passwords, API keys) are kept in the desktop's keyring.\n";
    return text;
}

std::optional<VerbRequest> parseVerb(const std::vector<std::string>& arguments,
                                     const platform::Environment& environment) {
    if (arguments.size() < 2) return std::nullopt;
    const std::string& verb = arguments[1];
    const auto value = [&](std::size_t index) -> const std::string* {
        return index < arguments.size() ? &arguments[index] : nullptr;
    };
    if (isLink(verb))
        return VerbRequest{VerbCall{ProductBus::linkInterface, "OpenURL", "s", verb}, {}};
    if (isQtOption(verb)) return std::nullopt;
    if (std::none_of(std::begin(verbTable), std::end(verbTable),
                     [&](const VerbUsage& row) { return row.verb == verb; }))
        return usage("unknown option \"" + verb + "\"; qivra-pro --help lists the verbs.");
    if (verb == "--help") return VerbRequest{{}, {}, VerbRequest::Local::help};
    if (verb == "--version") return VerbRequest{{}, {}, VerbRequest::Local::version};
    if (verb == "--mcp-token") return VerbRequest{{}, {}, VerbRequest::Local::mcpToken};
    if (verb == "--status") return VerbRequest{intent("GetEngineStatus"), {}};
    if (verb == "--start" || verb == "--stop")
        return VerbRequest{intent(verb == "--start" ? "StartEngine" : "StopEngine", "a{sv}",
                                  withToken(nlohmann::json::object(), environment)),
                           {}};
    if (verb == "--list-shortcuts") return VerbRequest{intent("ListShortcuts"), {}};
    if (verb == "--run") {
        const auto* name = value(2);
        if (!name) return usage("--run needs the shortcut's name.");
        return VerbRequest{
            intent("RunShortcut", "a{sv}", withToken({{"shortcutName", *name}}, environment)), {}};
    }
    if (verb == "--run-id") {
        const auto* text = value(2);
        std::int64_t id = 0;
        if (!text) return usage("--run-id needs the shortcut's ID.");
        const auto parsed = std::from_chars(text->data(), text->data() + text->size(), id);
        if (parsed.ec == std::errc::result_out_of_range)
            id = INT64_MAX;  // no shortcut has it: the running copy says so
        else if (parsed.ec != std::errc() || parsed.ptr != text->data() + text->size())
            return usage("--run-id needs a number, not \"" + *text + "\".");
        return VerbRequest{
            intent("RunShortcut", "a{sv}", withToken({{"shortcutID", id}}, environment)), {}};
    }
    if (verb == "--open-editor") {
        nlohmann::json options = nlohmann::json::object();
        for (std::size_t i = 2; i < arguments.size(); i += 2) {
            static const std::pair<const char*, const char*> keys[] = {
                {"--guide", "guide"}, {"--app", "appName"}, {"--hotkey", "recommendedHotkey"}};
            const auto* key = std::find_if(std::begin(keys), std::end(keys),
                                           [&](const auto& k) { return arguments[i] == k.first; });
            if (key == std::end(keys)) return usage("--open-editor does not know " + arguments[i]);
            const auto* option = value(i + 1);
            if (!option) return usage(std::string(key->first) + " needs a value.");
            options[key->second] = *option;
        }
        return VerbRequest{intent("OpenEditor", "a{sv}", options), {}};
    }
    throw std::logic_error("the verb " + verb + " is listed but not read");
}

namespace {

// The verbs that only ask the running copy: without one they say so.
// Starting the engine, opening the editor and links start a copy instead.
bool onlyAsks(const VerbCall& call) {
    return call.method == "GetEngineStatus" || call.method == "ListShortcuts" ||
           call.method == "RunShortcut";
}

// The failure to print for `reply`: the running copy's own answer, with
// where the run token comes from when that was the trouble; a bus error
// (the copy went away, or no bus at all) as the one sentence above.
std::string failureText(const VerbCall& call, const platform::BusReply& reply) {
    const std::string& error = reply.errorName;
    if (error == platform::busNoReply) return "Qivra Pro did not answer in time.";
    if (error == platform::busServiceUnknown ||
        error == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
        error == "org.freedesktop.DBus.Error.Disconnected")
        return notRunning;
    if (error != ProductBus::intentError && error != platform::busInvalidArgs)
        return "The Qivra Pro that runs does not know this request. Quit it, then start "
               "qivra-pro again.";
    if (reply.text != ProductBus::tokenMissing) return reply.text;
    const bool given = call.arguments.is_object() && call.arguments.contains("token");
    return reply.text + " " +
           (given ? "QIVRA_RUN_TOKEN holds another token than the one Qivra Pro keeps."
                  : "Set QIVRA_RUN_TOKEN to it; QIVRA_RUN_TOKEN is not set.") +
           " Qivra Pro keeps it in your keyring: secret-tool lookup service " +
           "com.halvane.qivrapro account urlSchemeRunToken";
}

}  // namespace

void runVerb(const VerbCall& call, platform::SessionBus& bus,
             const std::function<bool()>& startApplication, std::function<void(VerbResult)> done) {
    if (!bus.hasOtherOwner(LegacyAppDetector::busName)) {
        if (onlyAsks(call)) return done({1, {}, std::string(notRunning) + "\n"});
        if (!startApplication())
            return done({1, {}, "Qivra Pro did not start; see its log for why.\n"});
    }
    bus.call(LegacyAppDetector::busName, LegacyAppDetector::busPath, call.interface, call.method,
             call.signature, call.arguments,
             [call, done = std::move(done)](platform::BusReply reply) {
                 if (!reply.ok) return done({1, {}, failureText(call, reply) + "\n"});
                 if (reply.text.empty() || reply.text.back() == '\n')
                     return done({0, reply.text, {}});
                 done({0, reply.text + "\n", {}});
             });
}

}  // namespace qivra::app
