#include "coach/views/CoachReplyLayout.h"

#include <unicode/unistr.h>

#include <regex>

namespace tovira {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool speaksOfChoosing(const std::string& text) {
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8(text);
    folded.foldCase();
    return folded.indexOf(icu::UnicodeString(u"choose")) >= 0;
}

void join(std::string& into, const std::string& piece, const char* separator) {
    if (!into.empty() && !piece.empty()) into += separator;
    into += piece;
}

// One line of a nested list: a numbered line sets whether the plain lines
// after it nest, judged on `tested`.
CoachDetailLine nextLine(const std::string& text, bool numbered, const std::string& tested,
                         bool& nesting) {
    if (!numbered) return {text, nesting ? 1 : 0, false};
    nesting = (!tested.empty() && tested.back() == ':') || speaksOfChoosing(tested);
    return {text, 0, true};
}

}  // namespace

std::vector<CoachDetailLine> detailLines(const std::vector<std::string>& details) {
    static const std::regex numbered(R"(^[0-9]+\.\s)");
    std::vector<CoachDetailLine> lines;
    lines.reserve(details.size());
    bool nesting = false;
    for (const std::string& detail : details) {
        const std::string text = trimmed(detail);
        lines.push_back(nextLine(detail, std::regex_search(text, numbered), text, nesting));
    }
    return lines;
}

std::vector<CoachDetailLine> nestedLines(const std::vector<CoachLesson::Line>& lessonLines) {
    std::vector<CoachDetailLine> lines;
    lines.reserve(lessonLines.size());
    bool nesting = false;
    for (const CoachLesson::Line& line : lessonLines)
        lines.push_back(nextLine(line.text, line.kind == CoachLesson::Line::Kind::numbered,
                                 line.text, nesting));
    return lines;
}

std::string CoachReplyLayout::plainText() const {
    std::string text;
    if (intro) join(text, intro->plainText, "\n\n");
    for (const Step& step : steps) {
        join(text, std::to_string(step.badge) + ". " + step.title.plainText, "\n\n");
        for (const Line& line : step.lines)
            join(text, line.text.plainText, "\n");
    }
    for (const CoachStyledText& paragraph : paragraphs)
        join(text, paragraph.plainText, "\n\n");
    return text;
}

CoachReplyLayout layoutReply(std::string_view content) {
    CoachReplyLayout layout;
    if (const auto procedure = CoachMessageFormatting::parseProceduralContent(content)) {
        if (!procedure->intro.empty())
            layout.intro = CoachInlineMarkdown::convert(procedure->intro);
        int badge = 0;
        for (const ProceduralStep& step : procedure->steps) {
            CoachReplyLayout::Step shown{++badge, CoachInlineMarkdown::convert(step.title), {}};
            for (const CoachDetailLine& line : detailLines(step.details))
                shown.lines.push_back(
                    {CoachInlineMarkdown::convert(line.text), line.nestLevel, line.isNumbered});
            layout.steps.push_back(std::move(shown));
        }
        return layout;
    }
    for (const std::string& block : CoachMessageFormatting::blocks(content))
        layout.paragraphs.push_back(CoachInlineMarkdown::convert(block));
    return layout;
}

}  // namespace tovira
