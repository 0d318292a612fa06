#pragma once

#include <QDBusMessage>
#include <QObject>
#include <map>
#include <memory>
#include <vector>

#include "platform/bus/SessionBus.h"

namespace qivra::platform {

class QtBusObject;

// The session bus over QtDBus. Create it on the main thread once the
// QCoreApplication exists; calls are answered on the main thread.
class QtSessionBus final : public QObject, public SessionBus {
    Q_OBJECT

public:
    QtSessionBus();
    ~QtSessionBus() override;

    SeamStatus status() const override;
    bool requestName(const std::string& name) override;
    bool hasOtherOwner(const std::string& name) const override;
    void emitSignal(const std::string& path, const std::string& interface,
                    const std::string& member) override;
    void subscribe(const std::string& interface, const std::string& member,
                   std::function<void()> handler) override;
    void serve(const std::string& path, const std::string& interface,
               std::vector<BusMethod> methods, MethodHandler handler) override;
    void call(const std::string& service, const std::string& path, const std::string& interface,
              const std::string& method, const std::string& signature,
              const nlohmann::json& arguments, Respond onReply) override;

private Q_SLOTS:
    void receiveSignal(const QDBusMessage& message);

private:
    struct Subscription {
        std::string interface;
        std::string member;
        std::function<void()> handler;
    };
    std::vector<Subscription> subscriptions_;
    std::map<std::string, std::unique_ptr<QtBusObject>> objects_;  // by path
};

}  // namespace qivra::platform
