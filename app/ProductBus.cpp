#include "app/ProductBus.h"

#include "engine/LegacyAppDetector.h"

namespace qivra::app {

namespace {

using platform::BusReply;

BusReply replyOf(const IntentOutcome& outcome) {
    return outcome.ok ? BusReply::success(outcome.text)
                      : BusReply::failure(ProductBus::intentError, outcome.text);
}

// A text item of the dictionary: absent when missing; an error when of
// another type.
struct Field {
    std::optional<std::string> text;
    std::optional<std::int64_t> number;
    bool wrongType = false;
};

Field textField(const nlohmann::json& arguments, const char* key) {
    const auto found = arguments.find(key);
    if (found == arguments.end()) return {};
    if (!found->is_string()) return {{}, {}, true};
    return {found->get<std::string>(), {}, false};
}

Field numberField(const nlohmann::json& arguments, const char* key) {
    const auto found = arguments.find(key);
    if (found == arguments.end()) return {};
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        // Beyond any identifier either way: keep it out of range.
        return {{}, static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX)), false};
    }
    if (found->is_number_integer()) return {{}, found->get<std::int64_t>(), false};
    return {{}, {}, true};
}

const BusReply invalidArgs =
    BusReply::failure(platform::busInvalidArgs, "An argument has the wrong type.");

std::string listing(const std::vector<ShortcutEntity>& entities) {
    std::string text;
    for (const auto& entity : entities) {
        std::string name = entity.name;
        for (char& c : name) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        }
        text += entity.id + "\t" + name + "\n";
    }
    return text;
}

}  // namespace

ProductBus::ProductBus(platform::SessionBus& bus, AppIntents& intents, Hooks hooks)
    : intents_(intents), hooks_(std::move(hooks)) {
    bus.serve(LegacyAppDetector::busPath, linkInterface, {{"OpenURL", "s"}},
              [this](const std::string&, const nlohmann::json& link,
                     platform::SessionBus::Respond respond) {
                  if (hooks_.openLink) hooks_.openLink(link.get<std::string>());
                  respond(BusReply::success({}));
              });
    bus.serve(LegacyAppDetector::busPath, intentsInterface,
              {{"GetEngineStatus", ""},
               {"StartEngine", "a{sv}"},
               {"StopEngine", "a{sv}"},
               {"RunShortcut", "a{sv}"},
               {"OpenEditor", "a{sv}"},
               {"ListShortcuts", ""}},
              [this](const std::string& method, const nlohmann::json& arguments,
                     platform::SessionBus::Respond respond) {
                  answerIntent(method, arguments, std::move(respond));
              });
}

void ProductBus::answerIntent(const std::string& method, const nlohmann::json& arguments,
                              platform::SessionBus::Respond respond) {
    if (method == "GetEngineStatus") return respond(replyOf(intents_.engineStatus()));
    if (method == "StartEngine" || method == "StopEngine") {
        const auto token = textField(arguments, "token");
        if (token.wrongType) return respond(invalidArgs);
        return checkRunToken(
            token.text, [this, start = method == "StartEngine", respond](bool allowed) {
                if (!allowed) return respond(BusReply::failure(intentError, tokenMissing));
                respond(replyOf(start ? intents_.startEngine() : intents_.stopEngine()));
            });
    }
    if (method == "RunShortcut") return runShortcut(arguments, std::move(respond));
    if (method == "OpenEditor") {
        const auto guide = textField(arguments, "guide");
        const auto app = textField(arguments, "appName");
        const auto hotkey = textField(arguments, "recommendedHotkey");
        if (guide.wrongType || app.wrongType || hotkey.wrongType) return respond(invalidArgs);
        return respond(replyOf(intents_.openEditor(guide.text, app.text, hotkey.text)));
    }
    // ListShortcuts
    const auto entities = intents_.suggestedEntities();
    if (!entities) return respond(BusReply::failure(intentError, AppIntents::engineUnavailable));
    respond(BusReply::success(listing(*entities)));
}

void ProductBus::runShortcut(const nlohmann::json& arguments,
                             platform::SessionBus::Respond respond) {
    const auto token = textField(arguments, "token");
    const auto entity = textField(arguments, "shortcut");
    const auto name = textField(arguments, "shortcutName");
    const auto id = numberField(arguments, "shortcutID");
    if (token.wrongType || entity.wrongType || name.wrongType || id.wrongType)
        return respond(invalidArgs);
    AppIntents::RunTarget target{std::nullopt, name.text, id.number};
    if (entity.text) target.shortcut = ShortcutEntity{*entity.text, *entity.text};
    const auto run = [this, target, respond](bool allowed) {
        if (!allowed) return respond(BusReply::failure(intentError, tokenMissing));
        // An entity reports its stored name.
        auto resolved = target;
        if (resolved.shortcut) {
            const auto found = intents_.entities({resolved.shortcut->id});
            if (found && !found->empty()) resolved.shortcut = found->front();
        }
        respond(replyOf(intents_.runShortcut(resolved)));
    };
    checkRunToken(token.text, run);
}

void ProductBus::checkRunToken(const std::optional<std::string>& token,
                               std::function<void(bool)> done) {
    if (!token || token->empty() || !hooks_.checkRunToken) return done(false);
    hooks_.checkRunToken(token, std::move(done));
}

}  // namespace qivra::app
