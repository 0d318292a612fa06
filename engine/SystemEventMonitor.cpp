#include "engine/SystemEventMonitor.h"

namespace qivra {

SystemEventMonitor::SystemEventMonitor(Services services)
    : s_(services), self_(std::make_shared<SystemEventMonitor*>(this)) {}

SystemEventMonitor::~SystemEventMonitor() {
    stop();
}

void SystemEventMonitor::start() {
    running_ = true;
    if (!s_.events) return;
    const auto status = s_.events->status();
    if (!status.available) {
        // Said once: the other sources run on without these.
        if (!reportedUnavailable_)
            s_.debugLog.write("System events unavailable: " + status.message);
        reportedUnavailable_ = true;
        return;
    }
    s_.events->start([this](platform::SystemNotice notice) { handle(notice); });
}

void SystemEventMonitor::stop() {
    if (!running_) return;
    running_ = false;
    if (s_.events) s_.events->stop();
}

void SystemEventMonitor::releaseSleepDelay() {
    if (s_.events) s_.events->releaseDelay();
}

void SystemEventMonitor::handle(platform::SystemNotice notice) {
    switch (notice) {
        case platform::SystemNotice::willSleep:
            return report(SystemEvent::willSleep);
        case platform::SystemNotice::didWake:
            return report(SystemEvent::didWake);
        case platform::SystemNotice::willPowerOff:
            return report(SystemEvent::willShutdown);
        case platform::SystemNotice::networkChanged:
            return probeNetwork();
    }
}

void SystemEventMonitor::report(SystemEvent event) {
    if (onEvent) onEvent(event);
}

void SystemEventMonitor::probeNetwork() {
    platform::HttpRequest request;
    request.method = "HEAD";
    request.url = s_.defaults.stringValue(probeAddressKey).value_or(defaultProbeAddress);
    request.timeout = platform::seconds(probeTimeoutSeconds);
    request.followRedirects = true;
    request.maxResponseBytes = 64 * 1024;
    s_.workers.async([http = s_.http, &main = s_.main, request, weak = std::weak_ptr(self_)] {
        bool gained = false;
        if (http) {
            try {
                gained = http->send(request).status == 200;
            } catch (const std::exception&) {
                // Unreachable for whatever reason: lost.
            }
        }
        main.post([weak, gained] {
            if (const auto self = weak.lock())
                (*self)->report(gained ? SystemEvent::networkGained : SystemEvent::networkLost);
        });
    });
}

}  // namespace qivra
