// Desktop entry files, which any package or user may write, read by GIO:
// reading one never crashes, and an entry read is an application with a
// name and a program to start.
#include <cstdint>
#include <string_view>

#include "platform/linux/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entry = qivra::platform::parseDesktopEntry(text, "fuzz", "/tmp/fuzz.desktop");
    if (!entry) return 0;
    if (entry->name.empty() || entry->executable.empty()) __builtin_trap();
    return 0;
}
