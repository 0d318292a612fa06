#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/SessionBus.h"

namespace qivra::platform {

class SimSessionBus;

// An in-process session bus: the connections made on one daemon see each
// other's names, signals and services, as copies of the application in one
// desktop session would. Signals and calls are delivered at once.
class SimBusDaemon {
public:
    int connectionCount() const { return static_cast<int>(connections_.size()); }

private:
    friend class SimSessionBus;
    std::vector<SimSessionBus*> connections_;
    std::map<std::string, SimSessionBus*> owners_;
};

class SimSessionBus final : public SessionBus {
public:
    explicit SimSessionBus(SimBusDaemon& daemon);
    ~SimSessionBus() override;
    SimSessionBus(const SimSessionBus&) = delete;
    SimSessionBus& operator=(const SimSessionBus&) = delete;

    SeamStatus status() const override { return {true, true, {}}; }
    bool requestName(const std::string& name) override;
    bool hasOtherOwner(const std::string& name) const override;
    void emitSignal(const std::string& path, const std::string& interface,
                    const std::string& member) override;
    void subscribe(const std::string& interface, const std::string& member,
                   std::function<void()> handler) override;
    void serve(const std::string& path, const std::string& interface,
               std::vector<BusMethod> methods, MethodHandler handler) override;
    // Dispatches at once; the reply arrives when the handler responds.
    void call(const std::string& service, const std::string& path, const std::string& interface,
              const std::string& method, const std::string& signature,
              const nlohmann::json& arguments, Respond onReply) override;

private:
    struct Service {
        std::vector<BusMethod> methods;
        MethodHandler handler;
    };
    struct Subscription {
        std::string interface;
        std::string member;
        std::function<void()> handler;
    };
    SimBusDaemon& daemon_;
    std::map<std::string, Service> services_;  // by path + " " + interface
    std::vector<Subscription> subscriptions_;
};

}  // namespace qivra::platform
