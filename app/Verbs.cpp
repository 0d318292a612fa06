#include "app/Verbs.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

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

nlohmann::json withToken(nlohmann::json arguments, const platform::Environment& environment) {
    if (const auto token = environment("QIVRA_RUN_TOKEN")) arguments["token"] = *token;
    return arguments;
}

}  // namespace

std::optional<VerbRequest> parseVerb(const std::vector<std::string>& arguments,
                                     const platform::Environment& environment) {
    if (arguments.size() < 2) return std::nullopt;
    const std::string& verb = arguments[1];
    const auto value = [&](std::size_t index) -> const std::string* {
        return index < arguments.size() ? &arguments[index] : nullptr;
    };
    if (isLink(verb))
        return VerbRequest{VerbCall{ProductBus::linkInterface, "OpenURL", "s", verb}, {}};
    if (verb == "--status") return VerbRequest{intent("GetEngineStatus"), {}};
    if (verb == "--start") return VerbRequest{intent("StartEngine"), {}};
    if (verb == "--stop") return VerbRequest{intent("StopEngine"), {}};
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
    return std::nullopt;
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
    if (call.method != "RunShortcut" || reply.text != ProductBus::tokenMissing) return reply.text;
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
