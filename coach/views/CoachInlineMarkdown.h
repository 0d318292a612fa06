#pragma once

#include <string>
#include <string_view>

namespace tovira {

// One piece of coach-written text, ready to show: `richText` is Qt rich text
// made only of the converter's own tags (a white-space-keeping span, <i>, <b>,
// <code> and <a href> to http, https and mailto addresses) with every other
// character escaped; `plainText` is what it reads as, for accessibility and
// copying. Removing the tags and the four entities of `richText` gives
// `plainText` exactly.
struct CoachStyledText {
    std::string richText;
    std::string plainText;
    bool operator==(const CoachStyledText&) const = default;
};

// Replies are model output: they are never shown as HTML, only through this
// converter. Pure functions, callable from any thread.
namespace CoachInlineMarkdown {

// The coach's inline rule: normalize and clean the text, then read emphasis,
// code spans and links (line breaks, white space, list markers and headings
// stay as written; an unclosed marker is literal). When that leaves nothing
// visible, the cleaned text without "**", "__" and "`", as plain text.
CoachStyledText convert(std::string_view text);

// `text` verbatim (user messages, card items, titles): escaped, no markup read.
CoachStyledText verbatim(std::string_view text);

// Whether a link to `url` may be shown and opened: http, https and mailto only.
bool isOpenableLink(std::string_view url);

}  // namespace CoachInlineMarkdown

}  // namespace tovira
