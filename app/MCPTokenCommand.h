#pragma once

#include <ostream>

#include "engine/QivraKeychain.h"
#include "platform/paths/AppPaths.h"

namespace qivra::app {

// Makes sure the MCP client token exists and its digest is on disk for the
// MCP server; a failing keyring is logged once, saying why. Blocks on the
// keyring: run it off the main thread.
void issueMCPToken(QivraKeychain& keychain, const platform::AppPaths& paths);

// `qivra-pro --mcp-token`: prints the token for an MCP client's
// configuration (issuing it first when there is none). 0, or 1 with the
// reason on `err`.
int printMCPToken(QivraKeychain& keychain, const platform::AppPaths& paths, std::ostream& out,
                  std::ostream& err);

}  // namespace qivra::app
