// Arbitrary bytes as the shortcut bridge's reply line, as the MCP server's
// bridge client judges it. Must not crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mcp/MCPBridgeClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    (void)qivra::mcp::bridgeReplyOutcome(reply, "0F8B7C4E-4C1A-4E43-9C1D-2B8D6B7B9F00");
    return 0;
}
