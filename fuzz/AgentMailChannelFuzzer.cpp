// Arbitrary bytes as a channel file of the agent mail: every readable
// message survives writing its line and reading it back, whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mcp/tools/AgentMailTool.h"
#include "platform/text/Utf8.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!platform::isValidUtf8(text)) return 0;  // readers skip such files
    for (const auto& message : mcp::readableMessages(text)) {
        const auto again = mcp::readableMessages(mcp::messageLine(message) + "\n");
        if (again.size() != 1 || again.front() != message) std::abort();
    }
    return 0;
}
