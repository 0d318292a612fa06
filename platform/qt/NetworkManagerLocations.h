#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <optional>
#include <string>
#include <vector>

#include "platform/network/NetworkLocations.h"

namespace qivra::platform {

// Network locations as NetworkManager's connection profiles on the system
// bus: their "id"s are the names, the primary active connection (else the
// first active one) is current, and switching activates the profile whose
// id equals the name (exactly, else ignoring case). Each call waits at most
// `callTimeoutMilliseconds`. Any thread; call it from a worker.
class NetworkManagerLocations final : public NetworkLocations {
public:
    static constexpr int callTimeoutMilliseconds = 10000;

    explicit NetworkManagerLocations(QDBusConnection system = QDBusConnection::systemBus())
        : bus_(std::move(system)) {}

    std::vector<std::string> names() override;
    std::optional<std::string> current() override;
    std::optional<std::string> activate(const std::string& name) override;

private:
    struct Profile {
        QDBusObjectPath path;
        std::string id;
    };
    std::vector<Profile> profiles();

    QDBusConnection bus_;
};

}  // namespace qivra::platform
