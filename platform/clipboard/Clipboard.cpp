#include "platform/clipboard/Clipboard.h"

#include "platform/clipboard/RestorableTypes.h"
#include "platform/text/RtfText.h"

namespace qivra::platform {

std::optional<std::string> Clipboard::plainText() {
    if (auto plain = text()) return plain;
    for (const std::string& type : types())
        for (const char* rtf : rtfTypes)
            if (type == rtf)
                if (auto data = read(type))
                    if (auto text = plainTextOfRtf(*data); text && !text->empty()) return text;
    return std::nullopt;
}

ClipboardContents Clipboard::snapshot() {
    ClipboardContents contents;
    for (std::string& type : restorableTypes(types()))
        if (auto bytes = read(type)) contents.emplace_back(std::move(type), std::move(*bytes));
    return contents;
}

}  // namespace qivra::platform
