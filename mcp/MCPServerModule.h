#pragma once

namespace qivra::mcp {

// QivraProMCP answers its help and version with Qt Core alone, and loads the
// server from the module "qivra-pro-mcp-server.so" beside it
// (QivraProMCPServer.cpp: the tools' backends, Qt Gui when a display
// answers, the engine). Its entry point (extern "C", found with dlsym)
// serves MCP on standard input and output until the input ends, or with
// `setup` checks what the listen tool needs, and returns the exit status.
using Serve = int(int argc, char** argv, bool setup);
inline constexpr const char* serverModule = "qivra-pro-mcp-server.so";
inline constexpr const char* serveSymbol = "qivraProMCPServe";

}  // namespace qivra::mcp
