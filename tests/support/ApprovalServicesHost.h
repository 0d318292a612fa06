#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/remote/MCPApprovalService.h"
#include "engine/remote/MCPBridgeService.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/paths/AppPaths.h"
#include "platform/sim/SimAlertPresenter.h"
#include "tests/support/FakeBridgeEngine.h"
#include "tests/support/MainThread.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// The application's approval and shortcut bridge services as qivra-pro
// runs them, on a fresh folder (AppPaths::rootedAt), with their own main
// thread, scripted alerts and a fake engine over a sample document (absent
// while `engineGone` is set). Listening once constructed.
class ApprovalServicesHost {
public:
    explicit ApprovalServicesHost(remote::ApprovalLimits limits = {},
                                  remote::PeerCredential peer = remote::socketPeerUid,
                                  remote::BridgeServiceLimits bridgeLimits = {})
        : paths(platform::AppPaths::rootedAt(root.path())),
          service(std::make_unique<remote::MCPApprovalService>(paths, alerts, main, center, clock,
                                                               limits, peer)),
          bridge(std::make_unique<remote::MCPBridgeService>(
              paths, main,
              [this]() -> std::shared_ptr<remote::BridgeEngine> {
                  if (engineGone) return nullptr;
                  return engine;
              },
              &debugLog, bridgeLimits, peer)) {
        service->start();
        bridge->start();
        waitFor(service->socket().pidPath());
        waitFor(bridge->socket().pidPath());
    }

    int policyChanges() const { return policyChanges_; }

    static void waitFor(const std::filesystem::path& file) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(file)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("a service did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TempFolder root;
    const platform::AppPaths paths;
    MainThread main;
    platform::SimAlertPresenter alerts{main};
    platform::NotificationCenter center;
    platform::SystemClock clock;
    std::shared_ptr<FakeBridgeEngine> engine = std::make_shared<FakeBridgeEngine>(main);
    DebugLog debugLog{root.path() / "logs", clock};
    std::atomic<bool> engineGone = false;

private:
    std::atomic<int> policyChanges_ = 0;
    platform::NotificationCenter::Registration registration_ = center.observe(
        remote::mcpPolicyDidChange, [this](const platform::UserInfo&) { ++policyChanges_; });

public:
    // Last: go first, while their main thread and alerts still serve them.
    std::unique_ptr<remote::MCPApprovalService> service;
    std::unique_ptr<remote::MCPBridgeService> bridge;
};

}  // namespace qivra::testing
