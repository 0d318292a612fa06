// The MCP server program: the help and the version with Qt Core alone; to
// serve, it loads the server's module (MCPServerModule.h).
#include <exception>
#include <iostream>
#include <string>

#include "mcp/MCPServerModule.h"
#include "platform/ProductVersion.h"
#include "platform/cli/CommandLine.h"
#include "platform/ondemand/ProgramModule.h"

namespace {

constexpr const char* helpText =
    "Usage: QivraProMCP           serve MCP (JSON-RPC 2.0) on standard input and output\n"
    "       QivraProMCP --setup   check what the listen tool needs (microphone, models) and exit\n"
    "       QivraProMCP --help    print this help\n"
    "       QivraProMCP --version print the version\n"
    "\n"
    "An MCP client starts it as a child process; it is not meant to be run by hand.\n"
    "Each tool call is checked against the policy chosen in Qivra Pro and may wait\n"
    "for the user's approval; refusals and actions on the desktop are audited.\n"
    "\n"
    "Exit status:\n"
    "  0  standard input ended (the client left), or --setup finished\n"
    "  2  the command line is wrong (the usage goes to standard error)\n"
    "\n"
    "Environment:\n"
    "  QIVRA_MCP_TOKEN           the token `qivra-pro --mcp-token` prints; without it\n"
    "                            (or with a wrong one) every tool call is refused\n"
    "  QIVRA_AGENT_NAME          the agent's name in the audit log\n"
    "  QIVRA_PLATFORM            \"sim\" for simulated devices; \"linux\" (the default)\n"
    "  DISPLAY                   the X display the screen tools read\n"
    "  DBUS_SESSION_BUS_ADDRESS  the session bus (accessibility and Qivra Pro)\n"
    "\n"
    "Files (XDG folders; the defaults shown):\n"
    "  ~/.local/share/qivra-pro/mcp/mcp-audit.jsonl   the audit log of tool calls\n"
    "  ~/.local/share/qivra-pro/mcp/mcp-policy.json   what each tool may do\n";

}  // namespace

// MCP clients start the server with no arguments and speak JSON-RPC over its
// standard input and output; "--setup" checks the permissions of the listen
// tool once and exits.
int main(int argc, char** argv) {
    const qivra::platform::CommandLine line({argv + 1, argv + argc},
                                            {{"setup", {}}, {"help", {}}, {"version", {}}});
    if (line.error().empty() && line.positional().empty() && line.given().size() <= 1) {
        if (line.has("help")) return std::cout << helpText, 0;
        if (line.has("version"))
            return std::cout << "QivraProMCP " << qivra::productVersion << "\n", 0;
    } else {
        // The word past the one option the server takes, or Qt's own fault.
        const std::string fault =
            line.unknownOption()         ? "unknown option \"" + *line.unknownOption() + "\""
            : !line.error().empty()      ? line.error()
            : !line.positional().empty() ? "unknown option \"" + line.positional()[0] + "\""
                                         : "unknown option \"" + std::string(argv[2]) + "\"";
        std::cerr << "QivraProMCP: " << fault << "\n\n" << helpText;
        return 2;
    }
    try {
        qivra::platform::ProgramModule server(qivra::mcp::serverModule);
        return server.entry<qivra::mcp::Serve>(qivra::mcp::serveSymbol)(argc, argv,
                                                                        line.has("setup"));
    } catch (const std::exception& error) {
        std::cerr << "QivraProMCP: " << error.what() << "\n";
        return 1;
    }
}
