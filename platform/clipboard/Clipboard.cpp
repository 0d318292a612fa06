#include "platform/clipboard/Clipboard.h"

#include "platform/text/RtfText.h"

namespace qivra::platform {

std::optional<std::string> Clipboard::plainText() {
    if (auto plain = text()) return plain;
    for (const auto& [type, data] : snapshot())
        for (const char* rtf : rtfTypes)
            if (type == rtf)
                if (auto text = plainTextOfRtf(data); text && !text->empty()) return text;
    return std::nullopt;
}

}  // namespace qivra::platform
