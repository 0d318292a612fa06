// Desktop entry files, which any package or user may write: reading one
// never crashes, an entry read is a shown application with a name, and its
// Exec line never gives an empty program.
#include <cstdint>
#include <string_view>

#include "platform/linux/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entry = qivra::platform::parseDesktopEntry(text, "fuzz", "/tmp/fuzz.desktop");
    if (!entry) return 0;
    if (entry->name.empty()) __builtin_trap();
    if (const auto arguments = qivra::platform::execArguments(*entry, {"/tmp/a b"}))
        if (arguments->empty() || arguments->front().empty()) __builtin_trap();
    return 0;
}
