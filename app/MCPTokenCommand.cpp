#include "app/MCPTokenCommand.h"

#include "mcp/MCPClientToken.h"
#include "platform/log/SystemLog.h"

namespace qivra::app {

void issueMCPToken(QivraKeychain& keychain, const platform::AppPaths& paths) {
    const auto issued = mcp::MCPClientToken::ensureIssued(keychain, paths);
    if (!issued.problem.empty())
        platform::systemLog("[Qivra Pro] No MCP client token for agents: " + issued.problem);
}

int printMCPToken(QivraKeychain& keychain, const platform::AppPaths& paths, std::ostream& out,
                  std::ostream& err) {
    const auto issued = mcp::MCPClientToken::ensureIssued(keychain, paths);
    if (!issued.token || !issued.problem.empty()) {
        err << "qivra-pro: no MCP client token: " << issued.problem << "\n";
        return 1;
    }
    out << *issued.token << "\n";
    return 0;
}

}  // namespace qivra::app
