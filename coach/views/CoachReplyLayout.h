#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coach/core/CoachLesson.h"
#include "coach/core/CoachMessageFormatting.h"
#include "coach/views/CoachInlineMarkdown.h"

namespace tovira {

// One step detail or lesson line: its text as written (untrimmed), whether
// it is nested one level under a numbered line, and whether it is numbered
// (numbered lines carry their own number and show no bullet).
struct CoachDetailLine {
    std::string text;
    int nestLevel = 0;
    bool isNumbered = false;
    bool operator==(const CoachDetailLine&) const = default;
};

// A numbered line ending in ":" or speaking of choosing nests the plain lines
// after it, up to the next numbered line. Pure, any thread.
std::vector<CoachDetailLine> detailLines(const std::vector<std::string>& details);
// A lesson step group's lines: their kind says which are numbered, and a
// numbered line's untrimmed text decides the nesting.
std::vector<CoachDetailLine> nestedLines(const std::vector<CoachLesson::Line>& lines);

// How an assistant reply is laid out: a procedure (intro, badges 1..n, each
// step's title and lines) when the reply holds two or more Step sections,
// otherwise paragraphs. Every text has been through the inline converter.
struct CoachReplyLayout {
    struct Line {
        CoachStyledText text;
        int nestLevel = 0;
        bool isNumbered = false;
    };
    struct Step {
        int badge = 0;
        CoachStyledText title;
        std::vector<Line> lines;
    };
    std::optional<CoachStyledText> intro;  // only a procedure with text before its steps
    std::vector<Step> steps;
    std::vector<CoachStyledText> paragraphs;  // only when there are no steps
    // What the reply reads as, for accessibility: paragraphs a blank line apart.
    std::string plainText() const;
};

CoachReplyLayout layoutReply(std::string_view content);

}  // namespace tovira
