#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/preferences/MCPAuditReading.h"
#include "editor/preferences/MCPToolPolicy.h"
#include "engine/Published.h"
#include "platform/alerts/AlertPresenter.h"
#include "platform/paths/AppPaths.h"
#include "platform/time/Clock.h"

namespace qivra::editor {

// The editor's model of the MCP tool policy: every built-in tool with its
// level, the global preset, and the newest entries of the audit log. It
// reads and writes mcp-policy.json through the policy store and reads
// mcp-audit.jsonl, the two files it shares with the MCP server and the
// approval service; it never calls either, and hears of failed audit
// writes from main.
//
// One per program, made in main and handed to the views. Main thread only;
// both files are read and written there, the audit log only from its end.
class SecurityManager {
public:
    struct Dependencies {
        platform::AppPaths paths;
        const platform::Clock& clock;
        // Where a failed save is reported.
        platform::AlertPresenter& alerts;
    };

    // Every tool at its default, balanced, no audit entries; then the
    // policy file is applied.
    explicit SecurityManager(Dependencies dependencies);
    SecurityManager(const SecurityManager&) = delete;
    SecurityManager& operator=(const SecurityManager&) = delete;

    // The 54 built-in tools in table order.
    const std::vector<MCPToolPermission>& permissions() const { return permissions_; }
    // Newest first, at most maxAuditEntries.
    const std::vector<AuditEntry>& auditLog() const { return auditLog_; }
    SecurityLevel globalSecurityLevel() const { return globalLevel_; }

    // Sets the preset and every tool's level from it, then saves.
    void applyLevel(SecurityLevel level);
    // One tool's picker: sets the first tool of that name, then saves; the
    // preset stays.
    void setToolLevel(std::string_view toolName, MCPAccessLevel level);
    // Writes the preset and every tool's level into the policy file, keeping
    // what else it holds (other tools, the rate fields). A file that exists
    // but does not decode is kept aside first, and the user told where. A
    // failure is shown in an alert, and the levels in effect are read back
    // (the preset: the file's, else balanced).
    void savePolicy();
    // Applies the file's valid preset and the tools' valid levels; changes
    // nothing without a readable file.
    void loadPolicy();
    // Every tool back to its default, then the policy file and the audit log
    // read again. The preset stays when the file gives none.
    void reload();
    // The newest entries of the audit file; a missing or unreadable file
    // leaves the list as it was.
    void loadAuditLog();
    // Empties the list and deletes the audit file (not the rotated one).
    void clearAuditLog();
    // Why the last report of an audit log's writer says its lines could not
    // be written; nothing once it says they are written again.
    const std::optional<std::string>& auditWriteFailure() const { return auditWriteFailure_; }
    void setAuditWriteFailure(std::optional<std::string> failure);

    std::filesystem::path policyURL() const;
    std::filesystem::path auditLogURL() const;

    // After every change of the tools, the preset or the audit list.
    Signal<>& changed() { return changed_; }

private:
    void applyPolicyFile();
    void readAuditLog();
    void saveFailed(const std::string& reason);

    const platform::AppPaths paths_;
    const platform::Clock& clock_;
    platform::AlertPresenter& alerts_;
    std::vector<MCPToolPermission> permissions_;
    std::vector<AuditEntry> auditLog_;
    std::optional<std::string> auditWriteFailure_;
    SecurityLevel globalLevel_ = SecurityLevel::balanced;
    Signal<> changed_;
};

}  // namespace qivra::editor
