// Replies are model output shown as rich text: whatever the bytes, the
// converter's rich text holds only its own tags, every "<" and "&" of the
// input comes out escaped, and the rich text read without tags is the plain
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "coach/views/CoachInlineMarkdown.h"

namespace {

constexpr std::string_view kTags[] = {"<span style=\"white-space:pre-wrap\">",
                                      "</span>",
                                      "<i>",
                                      "</i>",
                                      "<b>",
                                      "</b>",
                                      "<code>",
                                      "</code>",
                                      "</a>"};
constexpr std::string_view kEntities[] = {"&lt;", "&gt;", "&amp;", "&quot;"};
constexpr std::string_view kDecoded[] = {"<", ">", "&", "\""};

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The rich text read back as the plain text it shows; aborts on any tag or
// entity that is not the converter's own.
std::string readBack(std::string_view rich) {
    std::string shown;
    for (std::size_t at = 0; at < rich.size();) {
        if (rich[at] == '<') {
            std::size_t length = 0;
            for (const auto tag : kTags)
                if (startsWith(rich, at, tag)) length = tag.size();
            if (length == 0 && startsWith(rich, at, "<a href=\"")) {
                const std::size_t end = rich.find("\">", at);
                if (end == std::string_view::npos) std::abort();
                const std::string_view address = rich.substr(at + 9, end - at - 9);
                if (address.find_first_of("<>\"") != std::string_view::npos) std::abort();
                // The link's address, decoded, is one that may open.
                std::string decoded;
                for (std::size_t i = 0; i < address.size();) {
                    bool entity = false;
                    for (std::size_t e = 0; e < 4; ++e)
                        if (startsWith(address, i, kEntities[e])) {
                            decoded += kDecoded[e];
                            i += kEntities[e].size();
                            entity = true;
                            break;
                        }
                    if (!entity) decoded += address[i++];
                }
                if (!tovira::CoachInlineMarkdown::isOpenableLink(decoded)) std::abort();
                length = end + 2 - at;
            }
            if (length == 0) std::abort();
            at += length;
        } else if (rich[at] == '&') {
            bool known = false;
            for (std::size_t e = 0; e < 4; ++e)
                if (startsWith(rich, at, kEntities[e])) {
                    shown += kDecoded[e];
                    at += kEntities[e].size();
                    known = true;
                    break;
                }
            if (!known) std::abort();
        } else if (rich[at] == '>') {
            std::abort();
        } else {
            shown += rich[at++];
        }
    }
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto& text : {tovira::CoachInlineMarkdown::convert(input),
                             tovira::CoachInlineMarkdown::verbatim(input)}) {
        if (readBack(text.richText) != text.plainText) std::abort();
    }
    return 0;
}
