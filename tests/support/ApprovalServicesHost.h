#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/remote/MCPApprovalService.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/paths/AppPaths.h"
#include "platform/sim/SimAlertPresenter.h"
#include "tests/support/MainThread.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// The application's approval service as qivra-pro runs it, on a fresh
// folder (AppPaths::rootedAt), with its own main thread and scripted
// alerts. Listening once constructed.
class ApprovalServicesHost {
public:
    explicit ApprovalServicesHost(remote::ApprovalLimits limits = {},
                                  remote::PeerCredential peer = remote::socketPeerUid)
        : paths(platform::AppPaths::rootedAt(root.path())),
          service(std::make_unique<remote::MCPApprovalService>(paths, alerts, main, center, clock,
                                                               limits, std::move(peer))) {
        service->start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(service->socket().pidPath())) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the approval service did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int policyChanges() const { return policyChanges_; }

    TempFolder root;
    const platform::AppPaths paths;
    MainThread main;
    platform::SimAlertPresenter alerts{main};
    platform::NotificationCenter center;
    platform::SystemClock clock;

private:
    std::atomic<int> policyChanges_ = 0;
    platform::NotificationCenter::Registration registration_ = center.observe(
        remote::mcpPolicyDidChange, [this](const platform::UserInfo&) { ++policyChanges_; });

public:
    // Last: goes first, while its main thread and alerts still serve it.
    std::unique_ptr<remote::MCPApprovalService> service;
};

}  // namespace qivra::testing
