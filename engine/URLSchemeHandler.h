#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/QivraLink.h"
#include "models/EntityID.h"

namespace qivra {

// Receives `qivra://` links as raw text and acts on them through the
// callbacks the engine installs:
//   qivra://run?name=<part of a name>|id=<id>&token=<run token>
//   qivra://start?token=…, qivra://stop?token=…, qivra://editor?…
// Links that act need the run token; without it the user is asked (naming
// the shortcut that would run) or, with no one to ask, the request is only
// logged. Editor links need no token. Anything else is ignored silently.
// Main thread only.
class URLSchemeHandler {
public:
    // The shortcut a run link names, resolved before anyone is asked.
    struct RunTarget {
        EntityID id;
        std::string name;
    };
    // Checks a token (off the main thread: the keyring may block) and
    // answers on the main thread.
    using TokenCheck =
        std::function<void(std::optional<std::string> token, std::function<void(bool valid)>)>;

    explicit URLSchemeHandler(TokenCheck checkToken = {})
        : checkToken_(std::move(checkToken)), alive_(std::make_shared<bool>(true)) {}

    // Runs the resolved shortcut, whether the link named or numbered it.
    std::function<void(EntityID id)> onRunByID;
    std::function<void(const std::string& url)> onOpenEditor;
    std::function<void()> onStart;
    std::function<void()> onStop;
    std::function<void(const std::string& description, std::function<void(bool allowed)>)>
        onConfirmRun;
    // The shortcut a name (containment) or an identifier selects; nothing
    // when none does.
    std::function<std::optional<RunTarget>(const std::string& name)> resolveName;
    std::function<std::optional<RunTarget>(EntityID id)> resolveID;

    // Makes this handler the receiver of the product's links; a later
    // registration replaces the earlier one.
    void registerHandler() { registered_ = true; }
    bool isRegistered() const { return registered_; }

    // The run-token check links use, for other requests that must carry the
    // token (the product's bus); a missing or empty token is refused at once.
    void checkToken(std::optional<std::string> token, std::function<void(bool valid)> done) const;

    // Hands a raw link to its route; false when the link is ignored (a
    // foreign scheme, an unknown host, text that is no link).
    bool handle(std::string_view url);

    // The run a link's items ask for: by the first "name" item with a
    // value, else by the first "id" item; nothing when neither applies.
    static std::optional<std::variant<std::string, EntityID>> runRequest(const QivraLink& link);
    // `text` without control characters, fit for a prompt or a log line.
    static std::string printable(std::string_view text);

    static constexpr const char* startDescription =
        "start the Qivra engine (enable all hotkeys and triggers)";
    static constexpr const char* stopDescription =
        "stop the Qivra engine (disable all hotkeys and triggers)";

private:
    // Runs `act` at once with a valid token, else after the user allows it
    // (or logs the refusal when no one can be asked).
    void authorize(std::optional<std::string> token, std::string description,
                   std::function<void()> act);
    void handleRun(const QivraLink& link);

    TokenCheck checkToken_;
    bool registered_ = false;
    // Token answers hold it weakly: one that comes after the handler is gone is dropped.
    std::shared_ptr<bool> alive_;
};

}  // namespace qivra
