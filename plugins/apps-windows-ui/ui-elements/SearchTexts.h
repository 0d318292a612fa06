#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qivra::plugins {

// How a title a user typed is compared with the texts of an element. Pure
// functions, any thread.

// The title trimmed, then the operator synonyms of its row ("×" adds "*",
// "multiply", "times"), without later repeats ignoring case; nothing for a
// blank title.
std::vector<std::string> queryVariants(std::string_view title);
// Whether one of `texts` (trimmed; empty ones skipped) matches a variant of
// `query`: a one-character variant only a text equal to it ignoring case,
// a longer one a text that contains it ignoring case.
bool textsMatch(const std::vector<std::string>& texts, std::string_view query);

// Predicates on a title, trimmed and lower-cased.
bool isFindQuery(std::string_view title);
bool isSpellingOrWrapQuery(std::string_view title);
bool isCalculatorQuery(std::string_view title);
bool isOutputVolumeQuery(std::string_view title);

// The title trimmed of white space and lower-cased.
std::string foldedTitle(std::string_view title);

// The first word of a value a user typed, words parted by spaces and "("
// ("off (now)" gives "off"); empty when there is none.
std::string_view firstWord(std::string_view text);

}  // namespace qivra::plugins
