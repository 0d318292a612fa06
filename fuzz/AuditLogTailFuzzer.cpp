// Arbitrary bytes as the end of mcp-audit.jsonl: splitting them into lines
// and reading each line must never crash, the lines must be whole (no break
// inside, none empty) and no more than 500 entries may come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/preferences/MCPAuditReading.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte says whether the text starts inside the file.
    const bool startsMidLine = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto lines = editor::lastAuditLines(text, startsMidLine, editor::maxAuditEntries);
    if (lines.size() > editor::maxAuditEntries) std::abort();
    for (const auto line : lines) {
        if (line.empty()) std::abort();
        // Whole lines: splitting one again finds only itself.
        const auto again = editor::lastAuditLines(line, false, 2);
        if (again.size() != 1 || again[0] != line) std::abort();
    }
    const auto entries = editor::newestAuditEntries(lines, platform::TimePoint{});
    if (entries.size() > lines.size()) std::abort();
    return 0;
}
