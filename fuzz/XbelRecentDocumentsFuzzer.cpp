// The desktop's recently-used list, which any application of the user may
// write: reading one never crashes, never expands an entity, and every
// document it gives is an absolute local path.
#include <cstdint>
#include <string>

#include "platform/qt/XbelRecentDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& document : qivra::platform::XbelRecentDocuments::parse(text))
        if (document.path.empty() || document.path.front() != '/') __builtin_trap();
    return 0;
}
