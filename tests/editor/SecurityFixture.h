#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/preferences/SecurityManager.h"
#include "editor/preferences/SecurityViewModel.h"
#include "engine/remote/MCPPolicyStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {

// A SecurityManager over a fresh support folder on virtual time, with the
// alerts it shows.
class SecurityFixture : public ::testing::Test {
protected:
    platform::AppPaths paths() const { return platform::AppPaths::rootedAt(root.path()); }
    std::filesystem::path policyFile() const { return paths().supportFolder() / "mcp-policy.json"; }
    std::filesystem::path auditFile() const { return paths().supportFolder() / "mcp-audit.jsonl"; }

    editor::SecurityManager& manager() {
        if (!manager_)
            manager_ = std::make_unique<editor::SecurityManager>(
                editor::SecurityManager::Dependencies{paths(), loop, alerts});
        return *manager_;
    }
    std::unique_ptr<editor::SecurityViewModel> viewModel(
        editor::SecurityViewModel::Refresh refresh) {
        return std::make_unique<editor::SecurityViewModel>(
            editor::SecurityViewModel::Dependencies{manager(), loop, notifications}, refresh);
    }

    void writePolicy(const std::string& text) const {
        std::filesystem::create_directories(paths().supportFolder());
        platform::writeFileAtomically(policyFile(), text, 0600);
    }
    Json storedPolicy() const {
        return Json::parse(platform::readWholeFile(policyFile()).value_or("null"));
    }
    void writeAudit(const std::string& text) const {
        std::filesystem::create_directories(paths().supportFolder());
        platform::writeFileAtomically(auditFile(), text, 0600);
    }
    // One line as the server writes it.
    static std::string auditLine(const std::string& tool, const std::string& decision,
                                 const std::string& extra = "") {
        return "{\"agent\":\"cursor\"" + extra + ",\"decision\":\"" + decision +
               "\",\"pid\":7,\"tool\":\"" + tool + "\",\"ts\":\"2025-03-04T05:06:07.089Z\"}\n";
    }

    TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimAlertPresenter alerts{loop};
    platform::NotificationCenter notifications;

private:
    std::unique_ptr<editor::SecurityManager> manager_;
};

}  // namespace qivra::testing
