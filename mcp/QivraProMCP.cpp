#include <signal.h>

#include <iostream>
#include <string_view>

#include "mcp/MCPServerMain.h"

// The MCP server program. MCP clients start it with no arguments and speak
// JSON-RPC over its standard input and output; "--setup" checks the
// permissions of the listen tool once and exits.
int main(int argc, char** argv) {
    // A client that goes away must not kill the server mid-write: a failed
    // write of standard output drops that message instead.
    signal(SIGPIPE, SIG_IGN);
    using namespace qivra::mcp;
    if (argc == 2 && std::string_view(argv[1]) == "--setup") return MCPServerMain::runSetupMode();
    if (argc > 1) {
        std::cerr << "usage: QivraProMCP [--setup]\n";
        return 2;
    }
    MCPServerMain::runStdioServer();
}
