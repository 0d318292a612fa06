#include "platform/sim/SimSessionBus.h"

#include <algorithm>

namespace qivra::platform {

SimSessionBus::SimSessionBus(SimBusDaemon& daemon) : daemon_(daemon) {
    daemon_.connections_.push_back(this);
}

SimSessionBus::~SimSessionBus() {
    std::erase(daemon_.connections_, this);
    std::erase_if(daemon_.owners_, [this](const auto& owner) { return owner.second == this; });
}

bool SimSessionBus::requestName(const std::string& name) {
    const auto [owner, inserted] = daemon_.owners_.try_emplace(name, this);
    return inserted || owner->second == this;
}

bool SimSessionBus::hasOtherOwner(const std::string& name) const {
    const auto owner = daemon_.owners_.find(name);
    return owner != daemon_.owners_.end() && owner->second != this;
}

void SimSessionBus::emitSignal(const std::string&, const std::string& interface,
                               const std::string& member) {
    // A copy: a handler may open or close connections.
    const auto connections = daemon_.connections_;
    for (SimSessionBus* connection : connections) {
        for (const auto& subscription : connection->subscriptions_) {
            if (subscription.interface == interface && subscription.member == member)
                subscription.handler();
        }
    }
}

void SimSessionBus::subscribe(const std::string& interface, const std::string& member,
                              std::function<void()> handler) {
    subscriptions_.push_back({interface, member, std::move(handler)});
}

void SimSessionBus::serve(const std::string& path, const std::string& interface,
                          std::vector<BusMethod> methods, MethodHandler handler) {
    services_[path + " " + interface] = {std::move(methods), std::move(handler)};
}

void SimSessionBus::call(const std::string& service, const std::string& path,
                         const std::string& interface, const std::string& method,
                         const std::string& signature, const nlohmann::json& arguments,
                         Respond onReply) {
    const auto owner = daemon_.owners_.find(service);
    if (owner == daemon_.owners_.end())
        return onReply(
            BusReply::failure(busServiceUnknown, "The name " + service + " is not owned."));
    const auto served = owner->second->services_.find(path + " " + interface);
    if (served == owner->second->services_.end())
        return onReply(
            BusReply::failure("org.freedesktop.DBus.Error.UnknownObject", "No such object."));
    const auto& methods = served->second.methods;
    const auto known = std::find_if(methods.begin(), methods.end(),
                                    [&](const BusMethod& m) { return m.name == method; });
    if (known == methods.end())
        return onReply(
            BusReply::failure("org.freedesktop.DBus.Error.UnknownMethod", "No such method."));
    if (known->signature != signature || !busArgumentsMatch(signature, arguments))
        return onReply(BusReply::failure(busInvalidArgs, "Arguments do not match the method."));
    served->second.handler(method, arguments, std::move(onReply));
}

}  // namespace qivra::platform
