#include <gtest/gtest.h>

#include <string>

#include "coach/views/CoachInlineMarkdown.h"

namespace tovira {
namespace {

using CoachInlineMarkdown::convert;

// The converter's content without its white-space-keeping wrapper.
std::string inner(const CoachStyledText& text) {
    const std::string open = "<span style=\"white-space:pre-wrap\">";
    const std::string close = "</span>";
    EXPECT_EQ(text.richText.rfind(open, 0), 0u) << text.richText;
    EXPECT_GE(text.richText.size(), open.size() + close.size());
    EXPECT_EQ(text.richText.substr(text.richText.size() - close.size()), close);
    return text.richText.substr(open.size(), text.richText.size() - open.size() - close.size());
}

TEST(CoachInlineMarkdownTest, RepliesBecomeTextOfTheConvertersOwnTags) {
    struct Case {
        const char* input;
        const char* plain;
        const char* rich;
    };
    const Case cases[] = {
        {"Run `make` *now*", "Run make now", "Run <code>make</code> <i>now</i>"},
        {"**Note:** read", "Note: read", "Note: read"},
        {"[docs](https://example.org/a)", "docs", "<a href=\"https://example.org/a\">docs</a>"},
        {"[mail](mailto:a@b.example) and [x](HTTP://h/?a=1&b=\"2\")", "mail and x",
         "<a href=\"mailto:a@b.example\">mail</a> and <a "
         "href=\"HTTP://h/?a=1&amp;b=&quot;2&quot;\">x</a>"},
        {"[x](javascript:alert(1))", "[x](javascript:alert(1))", "[x](javascript:alert(1))"},
        {"[x](file:///etc/passwd)", "[x](file:///etc/passwd)", "[x](file:///etc/passwd)"},
        {"<img src=http://h/x> & <b>", "<img src=http://h/x> & <b>",
         "&lt;img src=http://h/x&gt; &amp; &lt;b&gt;"},
        {"[](https://a)", "[](https://a)", "[](https://a)"},
        {"*open", "*open", "*open"},
        {"a\n  b", "a\n  b", "a\n  b"},
        {"snake_case_name and _it_", "snake_case_name and it", "snake_case_name and <i>it</i>"},
        {"*a __b__ c*", "a b c", "<i>a b c</i>"},  // bold marks go before parsing
        {"*outer **inner** x*", "outer inner x", "<i>outer inner x</i>"},
        {"``a ` b`` and `x", "a ` b and `x", "<code>a ` b</code> and `x"},
        {"`<script>`", "<script>", "<code>&lt;script&gt;</code>"},
        {"\\*not\\* emphasis", "*not* emphasis", "*not* emphasis"},
        {"[**b** and `c`](https://h)", "b and c", "<a href=\"https://h\">b and <code>c</code></a>"},
        {"[a [b](https://in)](https://out)", "[a b](https://out)",
         "[a <a href=\"https://in\">b</a>](https://out)"},
        {"*a* and *b*", "a and b", "<i>a</i> and <i>b</i>"},
        {"a *b", "a *b", "a *b"},
        {"[x](https://h a)", "[x](https://h a)", "[x](https://h a)"},
        {"* item\n1. one", "item\n1. one", "item\n1. one"},
        {"[ ](https://a)", "[ ](https://a)", "[ ](https://a)"},  // nothing visible
    };
    for (const auto& c : cases) {
        const CoachStyledText text = convert(c.input);
        EXPECT_EQ(text.plainText, c.plain) << c.input;
        EXPECT_EQ(inner(text), c.rich) << c.input;
    }
}

TEST(CoachInlineMarkdownTest, VerbatimTextIsEscapedAndKeepsItsMarks) {
    const CoachStyledText text = CoachInlineMarkdown::verbatim("**Keep** <a href=x>&\xff");
    EXPECT_EQ(text.plainText, "**Keep** <a href=x>&\xef\xbf\xbd");
    EXPECT_EQ(inner(text), "**Keep** &lt;a href=x&gt;&amp;\xef\xbf\xbd");
}

TEST(CoachInlineMarkdownTest, OnlyWebAndMailLinksOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org", true},
        {"HTTP://x", true},
        {"mailto:a@b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,x", false},
        {"https://", false},
        {"https://a\nb", false},
        {"ftp://h", false},
        {" https://h", false},
    };
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(CoachInlineMarkdown::isOpenableLink(url), openable) << url;
}

}  // namespace
}  // namespace tovira
