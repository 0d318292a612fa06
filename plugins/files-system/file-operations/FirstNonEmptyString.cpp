#include "plugins/files-system/file-operations/FirstNonEmptyString.h"

#include "platform/text/Trim.h"

namespace qivra::plugins {

std::string firstNonEmptyString(const AnyCodableMap& data,
                                std::initializer_list<std::string_view> keys) {
    for (auto key : keys) {
        auto found = data.find(std::string(key));
        if (found == data.end()) continue;
        if (auto text = found->second.stringValue()) {
            std::string trimmed = platform::trimmedWhitespace(*text);
            if (!trimmed.empty()) return trimmed;
        }
    }
    return {};
}

}  // namespace qivra::plugins
