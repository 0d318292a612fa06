#include "app/Verbs.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "app/AppIntents.h"
#include "app/ProductBus.h"
#include "engine/LegacyAppDetector.h"
#include "platform/cli/CommandLine.h"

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
     "Stop the running Qivra Pro's engine (no launcher fires until it starts again), with "
     "the token in QIVRA_RUN_TOKEN."},
    {"--list-shortcuts", "", "Print each shortcut's ID and name, one a line."},
    {"--run", "NAME", "Run the shortcut named NAME, with the token in QIVRA_RUN_TOKEN."},
    {"--run-id", "ID", "Run the shortcut whose ID is ID, with the token in QIVRA_RUN_TOKEN."},
    {"--open-editor", "[--guide GUIDE] [--app APP] [--hotkey KEYS]",
     "Open the editor, on a guide when one is named."},
    {"--mcp-token", "", "Print the token an MCP client passes in QIVRA_MCP_TOKEN."},
    {"--help", "", "Print this help."},
    {"--version", "", "Print the version."},
};

// The options --open-editor takes, and the keys of its request.
constexpr std::pair<std::string_view, std::string_view> editorOptions[] = {
    {"--guide", "guide"}, {"--app", "appName"}, {"--hotkey", "recommendedHotkey"}};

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
        "Verbs (--start, --open-editor and links start Qivra Pro when it is not running;\n"
        "the other verbs for the running copy then say so and end with status 1):\n";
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
    if (isQtOption(arguments[1])) return std::nullopt;
    // The verbs and the options --open-editor takes, one set as Qt reads them.
    std::vector<platform::CommandLineOption> options;
    for (const auto& row : verbTable) {
        const bool takesValue = !row.arguments.empty() && !row.arguments.starts_with('[');
        options.push_back({std::string(row.verb.substr(2)),
                           takesValue ? std::string(row.arguments) : std::string()});
    }
    for (const auto& [option, key] : editorOptions)
        options.push_back({std::string(option.substr(2)), std::string(key)});
    const platform::CommandLine line({arguments.begin() + 1, arguments.end()}, options);
    if (line.unknownOption())
        return usage("unknown option \"" + *line.unknownOption() +
                     "\"; qivra-pro --help lists the verbs.");
    if (!line.error().empty()) return usage(line.error());

    std::vector<std::string> verbs, editorOptionsGiven;
    for (const auto& name : line.given()) {
        const bool isVerb =
            std::any_of(std::begin(verbTable), std::end(verbTable),
                        [&](const VerbUsage& row) { return row.verb.substr(2) == name; });
        (isVerb ? verbs : editorOptionsGiven).push_back(name);
    }
    const auto& positional = line.positional();
    if (verbs.empty()) {
        if (positional.size() == 1 && editorOptionsGiven.empty() && isLink(positional[0]))
            return VerbRequest{VerbCall{ProductBus::linkInterface, "OpenURL", "s", positional[0]},
                               {}};
        if (!positional.empty() && !isLink(positional[0]))
            return usage("unknown option \"" + positional[0] +
                         "\"; qivra-pro --help lists the verbs.");
        return usage("one verb or one qivra:// link, not more; qivra-pro --help lists them.");
    }
    if (verbs.size() > 1 || !positional.empty())
        return usage("one verb at a time; qivra-pro --help lists them.");
    const std::string verb = "--" + verbs.front();
    if (!editorOptionsGiven.empty() && verb != "--open-editor")
        return usage("--" + editorOptionsGiven.front() + " goes with --open-editor only.");
    if (verb == "--help") return VerbRequest{{}, {}, VerbRequest::Local::help};
    if (verb == "--version") return VerbRequest{{}, {}, VerbRequest::Local::version};
    if (verb == "--mcp-token") return VerbRequest{{}, {}, VerbRequest::Local::mcpToken};
    if (verb == "--status") return VerbRequest{intent("GetEngineStatus"), {}};
    if (verb == "--start" || verb == "--stop")
        return VerbRequest{intent(verb == "--start" ? "StartEngine" : "StopEngine", "a{sv}",
                                  withToken(nlohmann::json::object(), environment)),
                           {}};
    if (verb == "--list-shortcuts") return VerbRequest{intent("ListShortcuts"), {}};
    if (verb == "--run")
        return VerbRequest{intent("RunShortcut", "a{sv}",
                                  withToken({{"shortcutName", *line.value("run")}}, environment)),
                           {}};
    if (verb == "--run-id") {
        const std::string text = *line.value("run-id");
        std::int64_t id = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), id);
        if (parsed.ec == std::errc::result_out_of_range)
            id = INT64_MAX;  // no shortcut has it: the running copy says so
        else if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
            return usage("--run-id needs a number, not \"" + text + "\".");
        return VerbRequest{
            intent("RunShortcut", "a{sv}", withToken({{"shortcutID", id}}, environment)), {}};
    }
    if (verb == "--open-editor") {
        nlohmann::json request = nlohmann::json::object();
        for (const auto& [option, key] : editorOptions)
            if (const auto given = line.value(option.substr(2))) request[std::string(key)] = *given;
        return VerbRequest{intent("OpenEditor", "a{sv}", request), {}};
    }
    throw std::logic_error("the verb " + verb + " is listed but not read");
}

namespace {

// The verbs that only talk to the running copy: without one they say so,
// and stopping its engine starts nothing. Starting the engine, opening the
// editor and links start a copy instead.
bool onlyAsks(const VerbCall& call) {
    return call.method == "GetEngineStatus" || call.method == "ListShortcuts" ||
           call.method == "RunShortcut" || call.method == "StopEngine";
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
