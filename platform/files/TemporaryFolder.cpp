#include "platform/files/TemporaryFolder.h"

#include <cstdlib>
#include <system_error>

namespace qivra::platform {

std::filesystem::path temporaryFolder() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] != '/') continue;
        std::error_code error;
        if (std::filesystem::is_directory(value, error)) return value;
    }
    return "/tmp";
}

}  // namespace qivra::platform
