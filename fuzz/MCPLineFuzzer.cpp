// Arbitrary bytes on the server's standard input: line framing (with a small
// line cap so over-long lines happen), UTF-8 checks and the JSON-RPC handler,
// tool calls included. Must not crash, leak or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMCPServer.h"
#include "mcp/MCPJsonRpc.h"
#include "mcp/MCPLineReader.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto& target = fuzzing::fuzzServer();
    mcp::MCPLineReader reader([&](std::string_view line) { mcp::handleLine(line, target); },
                              [&] { mcp::sendParseError("Line exceeds 256 bytes", target); },
                              /*lineCap=*/256);
    // The first byte sets how the rest is cut into reads.
    const std::size_t piece = data[0] % 97 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!bytes.empty()) {
        const auto read = bytes.substr(0, piece);
        reader.consume(read);
        bytes.remove_prefix(read.size());
    }
    // Keep the writer's queue from piling up across runs.
    target.output.drain();
    return 0;
}
