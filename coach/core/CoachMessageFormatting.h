#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovira {

struct ProceduralStep {
    std::string title;
    std::vector<std::string> details;
    bool operator==(const ProceduralStep&) const = default;
};

// A reply laid out as "Step N:" steps (two or more), with what came before.
struct ProceduralContent {
    std::string intro;
    std::vector<ProceduralStep> steps;
    bool operator==(const ProceduralContent&) const = default;
};

// Tidies loosely formatted Markdown replies for display and recognises the
// "Step N:" layout the persona asks for. Pure functions, callable from any
// thread. Patterns are ICU regular expressions; one that fails (or runs past
// its work limit on hostile input) leaves the text as it was for its step.
namespace CoachMessageFormatting {

std::string normalize(std::string_view text);
// One line or title without heading marks, bullets and bold.
std::string cleanDisplayMarkdown(std::string_view text);
// The normalized text's paragraphs.
std::vector<std::string> blocks(std::string_view text);
std::optional<ProceduralContent> parseProceduralContent(std::string_view text);

}  // namespace CoachMessageFormatting

}  // namespace tovira
