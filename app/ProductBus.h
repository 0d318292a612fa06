#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/AppIntents.h"
#include "platform/bus/SessionBus.h"

namespace qivra::app {

// The running copy's services on the session bus, at "/com/halvane/qivrapro":
// - "com.halvane.qivrapro": `OpenURL(s)`, a `qivra://` link handed over by
//   another launch;
// - "com.halvane.qivrapro.Intents": the intents (`GetEngineStatus`,
//   `StartEngine(a{sv})`, `StopEngine(a{sv})`, `RunShortcut(a{sv})`, `OpenEditor(a{sv})`,
//   `ListShortcuts`), answering their dialog or a D-Bus error with their
//   message.
// Any process of the user can call them, so running a shortcut and starting
// or stopping the engine need the run token (a{sv} "token"), as a `qivra://`
// link does. Main thread only.
class ProductBus {
public:
    static constexpr const char* linkInterface = "com.halvane.qivrapro";
    static constexpr const char* intentsInterface = "com.halvane.qivrapro.Intents";
    static constexpr const char* intentError = "com.halvane.qivrapro.Error";
    static constexpr const char* tokenMissing = "This request needs the Qivra run token.";

    struct Hooks {
        // A raw `qivra://` link, for the link handler.
        std::function<void(const std::string& link)> openLink;
        // Checks the run token off the main thread and answers on it.
        std::function<void(std::optional<std::string> token, std::function<void(bool)> done)>
            checkRunToken;
    };

    ProductBus(platform::SessionBus& bus, AppIntents& intents, Hooks hooks);

private:
    void answerIntent(const std::string& method, const nlohmann::json& arguments,
                      platform::SessionBus::Respond respond);
    void runShortcut(const nlohmann::json& arguments, platform::SessionBus::Respond respond);
    // `done(true)` when `token` is the run token; an absent one is refused
    // without asking the keyring.
    void checkRunToken(const std::optional<std::string>& token, std::function<void(bool)> done);

    AppIntents& intents_;
    Hooks hooks_;
};

}  // namespace qivra::app
