#include "coach/core/CoachPromptBudget.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>

#include "coach/core/CoachText.h"

namespace tovira::CoachPromptBudget {

namespace {

using Provider = CoachConfig::Provider;

constexpr std::array<std::string_view, 27> stopWords = {
    "a",   "an",  "the",   "is",  "are",   "what", "does", "do", "how",
    "can", "you", "tell",  "me",  "about", "in",   "for",  "to", "of",
    "and", "or",  "qivra", "pro", "this",  "that", "it",   "i",  "app"};
constexpr std::array<std::string_view, 7> setupPhrases = {
    "set up", "setup", "configure", "get started", "getting started", "how do i", "how to"};
constexpr std::string_view ellipsis = "…";

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

struct ManualSection {
    std::string title;
    std::string body;
    int order = 0;
    int score = 0;
};

bool isHeading(std::string_view line) {
    return line.starts_with("## ") || line.starts_with("### ") || line.starts_with("#### ");
}

std::string headingTitle(std::string_view line) {
    const auto first = line.find_first_not_of("# ");
    if (first == std::string_view::npos) return {};
    const auto last = line.find_last_not_of("# ");
    return trimmedWhitespace(line.substr(first, last - first + 1));
}

std::vector<ManualSection> splitSections(std::string_view manual) {
    std::vector<ManualSection> sections;
    std::string title = "Introduction";
    // The current lines as one stretch of the manual (lines stay contiguous).
    std::size_t bodyStart = 0;
    std::size_t bodyEnd = 0;
    bool hasLines = false;
    int order = 0;
    auto close = [&] {
        if (!hasLines) return;
        std::string body = trimmedWhitespace(manual.substr(bodyStart, bodyEnd - bodyStart));
        if (!(body.empty() && title == "Introduction")) {
            sections.push_back({title, std::move(body), order, 0});
        }
        ++order;
    };
    std::size_t at = 0;
    while (at <= manual.size()) {
        auto end = manual.find('\n', at);
        if (end == std::string_view::npos) end = manual.size();
        const std::string_view line = manual.substr(at, end - at);
        if (isHeading(line)) {
            close();
            title = headingTitle(line);
            hasLines = false;
        } else {
            if (!hasLines) bodyStart = at;
            bodyEnd = end;
            hasLines = true;
        }
        at = end + 1;
    }
    close();
    return sections;
}

std::string cutOff(std::string_view trimmed, std::size_t maxChars) {
    return graphemePrefix(trimmed, maxChars > 0 ? maxChars - 1 : 0) + std::string(ellipsis);
}

}  // namespace

bool isSetupQuestion(std::string_view loweredQuestion) {
    return std::any_of(setupPhrases.begin(), setupPhrases.end(),
                       [&](std::string_view phrase) { return contains(loweredQuestion, phrase); });
}

std::vector<std::string> questionTokens(std::string_view query) {
    const std::string lowered = lowercased(query);
    std::vector<std::string> tokens;
    auto add = [&](std::string token) {
        if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) {
            tokens.push_back(std::move(token));
        }
    };
    // Split at every code point that is neither a letter nor a digit, of
    // any script; keep pieces of more than two characters.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lowered.data());
    const auto length = static_cast<std::int32_t>(lowered.size());
    std::int32_t pieceStart = 0;
    auto finishPiece = [&](std::int32_t pieceEnd) {
        const std::string_view piece(lowered.data() + pieceStart,
                                     static_cast<std::size_t>(pieceEnd - pieceStart));
        if (graphemeCount(piece) > 2 &&
            std::find(stopWords.begin(), stopWords.end(), piece) == stopWords.end()) {
            add(std::string(piece));
        }
    };
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || !(u_isalpha(c) || u_isdigit(c))) {
            finishPiece(start);
            pieceStart = at;
        }
    }
    finishPiece(length);
    if (contains(lowered, "set up") || contains(lowered, "setup")) {
        add("setup");
        add("speech");
    }
    for (std::string_view word : {"configure", "speech", "voice"}) {
        if (contains(lowered, word)) add(std::string(word));
    }
    return tokens;
}

int sectionScore(std::string_view title, std::string_view body, std::string_view question,
                 const std::vector<std::string>& tokens, bool setupQuestion) {
    int score = 0;
    for (const auto& token : tokens) {
        if (contains(title, token)) score += 4;
        if (contains(body, token)) score += 1;
    }
    if (setupQuestion) {
        if (contains(title, "setup guide") || title == "setup guides") score += 12;
        if (title.starts_with("set up ")) {
            for (std::string_view word : {"speech", "teach", "coach", "permission"}) {
                if (contains(question, word) && contains(title, word)) score += 15;
            }
        }
    }
    if ((contains(question, "speech") || contains(question, "voice")) &&
        (contains(title, "speech") || contains(title, "voice control"))) {
        score += 6;
    }
    if (contains(question, "shortcut") && contains(title, "shortcut")) score += 5;
    if (contains(question, "permission") && contains(title, "permission")) score += 5;
    return score;
}

std::optional<std::string> manualSection(std::string_view manual, std::string_view title) {
    for (auto& section : splitSections(manual))
        if (section.title == title) return std::move(section.body);
    return std::nullopt;
}

std::string relevantManualExcerpt(std::string_view manual, std::string_view query,
                                  std::size_t maxChars) {
    const std::string trimmed = trimmedWhitespace(manual);
    if (trimmed.empty()) return {};
    if (!hasMoreGraphemesThan(trimmed, maxChars)) return trimmed;

    const std::vector<std::string> tokens = questionTokens(query);
    const std::string question = lowercased(query);
    const bool setup = isSetupQuestion(question);

    std::vector<ManualSection> sections = splitSections(trimmed);
    if (sections.empty()) return cutOff(trimmed, maxChars);
    for (auto& section : sections) {
        section.score = sectionScore(lowercased(section.title), lowercased(section.body), question,
                                     tokens, setup);
    }
    std::stable_sort(
        sections.begin(), sections.end(),
        [](const ManualSection& a, const ManualSection& b) { return a.score > b.score; });

    std::string collected;
    std::size_t collectedChars = 0;
    for (const auto& section : sections) {
        if (section.score == 0 && !collected.empty()) continue;
        const std::string block = "### " + section.title + "\n\n" + section.body;
        // A block starts with "#" after a line feed, so the counts add up.
        const std::size_t candidateChars =
            collected.empty() ? graphemeCount(block) : collectedChars + 2 + graphemeCount(block);
        if (candidateChars > maxChars) break;
        if (!collected.empty()) collected += "\n\n";
        collected += block;
        collectedChars = candidateChars;
        if (collectedChars >= 2 * maxChars / 3 && section.score > 0) break;
    }
    if (collectedChars < maxChars / 4) collected = cutOff(trimmed, maxChars);
    if (setup && (contains(collected, "Setup Guides") || contains(collected, "Set Up Speech"))) {
        collected.insert(0, setupLine);
    }
    return collected;
}

std::size_t manualExcerptLimit(Provider provider) {
    return provider == Provider::apple ? appleManualExcerptCharLimit : cloudManualExcerptCharLimit;
}

std::vector<LLMMessage> budgetMessages(std::vector<LLMMessage> messages, Provider provider) {
    if (provider != Provider::apple) return messages;

    std::vector<LLMMessage> system;
    std::vector<LLMMessage> history;
    for (auto& message : messages) {
        (message.role == "system" ? system : history).push_back(std::move(message));
    }
    if (!system.empty() && hasMoreGraphemesThan(system.front().content, appleSystemCharLimit)) {
        system.front().content =
            graphemePrefix(system.front().content,
                           appleSystemCharLimit - graphemeCount(truncationNotice)) +
            std::string(truncationNotice);
    }
    if (history.size() > appleHistoryMessageLimit) {
        history.erase(history.begin(), history.end() - appleHistoryMessageLimit);
    }
    std::vector<LLMMessage> result = std::move(system);
    result.insert(result.end(), std::make_move_iterator(history.begin()),
                  std::make_move_iterator(history.end()));

    auto total = [&] {
        std::size_t sum = 0;
        for (const auto& message : result)
            sum += graphemeCount(message.content);
        return sum;
    };
    while (result.size() >= 3 && total() > appleTotalCharLimit) {
        auto user = std::find_if(result.begin(), result.end(),
                                 [](const LLMMessage& m) { return m.role == "user"; });
        if (user == result.end()) break;
        user = result.erase(user);
        if (user != result.end() && user->role == "assistant") result.erase(user);
    }
    return result;
}

}  // namespace tovira::CoachPromptBudget
