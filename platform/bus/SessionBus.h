#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// The answer to one method call over the bus: a text on success, or an error
// name ("org.freedesktop.DBus.Error.InvalidArgs", or the service's own)
// with its message.
struct BusReply {
    bool ok = false;
    std::string text;
    std::string errorName;

    static BusReply success(std::string text) { return {true, std::move(text), {}}; }
    static BusReply failure(std::string errorName, std::string message) {
        return {false, std::move(message), std::move(errorName)};
    }
};

// One method a service offers, with the D-Bus signature of its arguments:
// "" (none), "s" (one text, passed as a JSON string) or "a{sv}" (a
// dictionary, passed as a JSON object of texts, integers and Booleans).
struct BusMethod {
    std::string name;
    std::string signature;
};

inline constexpr const char* busInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* busNoReply = "org.freedesktop.DBus.Error.NoReply";
inline constexpr const char* busServiceUnknown = "org.freedesktop.DBus.Error.ServiceUnknown";

// The user's session message bus: a well-known name per running copy, an
// argument-less broadcast signal, and method calls between copies. Main
// thread only; handlers run on the main thread.
class SessionBus {
public:
    virtual ~SessionBus() = default;
    virtual SeamStatus status() const = 0;

    // Takes `name` for this connection; false when another connection owns it.
    virtual bool requestName(const std::string& name) = 0;
    // Whether a connection other than this one owns `name` now.
    virtual bool hasOtherOwner(const std::string& name) const = 0;

    // Broadcasts the argument-less signal `member` of `interface` from `path`.
    virtual void emitSignal(const std::string& path, const std::string& interface,
                            const std::string& member) = 0;
    // Calls `handler` for every such signal, whoever sent it (this
    // connection included).
    virtual void subscribe(const std::string& interface, const std::string& member,
                           std::function<void()> handler) = 0;

    using Respond = std::function<void(BusReply)>;
    using MethodHandler = std::function<void(const std::string& method,
                                             const nlohmann::json& arguments, Respond respond)>;
    // Serves `methods` of `interface` at `path`. Calls whose arguments do not
    // have the method's signature are answered with InvalidArgs before the
    // handler sees them. The handler answers through `respond` once, from
    // any thread, now or later (after work off the main thread).
    virtual void serve(const std::string& path, const std::string& interface,
                       std::vector<BusMethod> methods, MethodHandler handler) = 0;
    // Calls `method` on the owner of `service`; `onReply` gets the answer
    // (or the bus's error) on the main thread.
    virtual void call(const std::string& service, const std::string& path,
                      const std::string& interface, const std::string& method,
                      const std::string& signature, const nlohmann::json& arguments,
                      Respond onReply) = 0;
};

// Whether `arguments` has the shape `signature` asks for.
bool busArgumentsMatch(const std::string& signature, const nlohmann::json& arguments);

}  // namespace qivra::platform
