#include "platform/alerts/LaterAlerts.h"

#include <utility>

namespace qivra::platform {

void LaterAlerts::show(Alert alert) {
    queue_.post([&alerts = alerts_, weak = std::weak_ptr(running_), alert = std::move(alert)] {
        if (const auto running = weak.lock(); running && *running) alerts.runModal(alert);
    });
}

}  // namespace qivra::platform
