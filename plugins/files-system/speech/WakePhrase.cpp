#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <variant>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/RegularExpression.h"
#include "platform/text/Trim.h"
#include "plugins/files-system/speech/SpeechPlugin.h"

namespace qivra::plugins {

namespace {

// The product's name is "Qivra" (KIV-ra); recognisers hear it as one word
// or as two ("kiv ra"), with the vowels and the first consonant varied.
constexpr std::array<std::string_view, 2> defaultForms{"hey qivra", "hey kiv ra"};
constexpr std::string_view twoWordName = "kiv ra";
constexpr std::string_view productName = "qivra";
constexpr std::string_view finalSyllable = "ra";
constexpr std::array<std::string_view, 20> nameForms{
    "hey qivra",  "hey kivra",  "hey keevra",  "hey kiva",    "hey civra",
    "hey quivra", "hey kiv ra", "hey keev ra", "hey give ra", "hey kivera",
    "hey kiwra",  "hey kivrah", "hey keyvra",  "hey qiva",    "hay qivra",
    "a qivra",    "qivra",      "kivra",       "keevra",      "kiv ra"};
constexpr std::array<std::string_view, 5> okForms{"okay qivra", "ok qivra", "okay kivra",
                                                  "ok kivra", "okay keevra"};
constexpr std::array<std::string_view, 4> computerForms{"hey computer", "ok computer",
                                                        "okay computer", "computer"};
constexpr std::array<std::string_view, 10> looseNames{
    "qivra", "kivra", "keevra", "kiva", "civra", "quivra", "kiv ra", "keev ra", "kivera", "kivrah"};

platform::RegularExpression expression(std::string_view pattern) {
    return std::get<platform::RegularExpression>(platform::makeRegularExpression(pattern));
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string SpeechPlugin::normalizeWakeHeardText(const std::string& text) {
    static const platform::RegularExpression punctuation = expression("[^\\w\\s]");
    static const platform::RegularExpression spaces = expression("\\s+");
    const std::string lower = platform::lowercased(text);
    return platform::trimmedWhitespace(
        spaces.replacingAll(punctuation.replacingAll(lower, " "), " "));
}

std::vector<std::string> SpeechPlugin::wakeWordVariants(const std::string& configuredPhrase) {
    const std::string phrase = platform::lowercased(platform::trimmedWhitespace(configuredPhrase));
    if (phrase.empty()) return {std::string(defaultForms[0]), std::string(defaultForms[1])};
    std::set<std::string> variants{phrase};
    std::string joined = phrase;
    std::erase(joined, ' ');
    variants.insert(joined);
    auto add = [&variants](const auto& forms) {
        for (const std::string_view form : forms)
            variants.emplace(form);
    };
    if (contains(phrase, productName) || contains(phrase, twoWordName)) add(nameForms);
    if (contains(phrase, "ok")) add(okForms);
    if (contains(phrase, "computer")) add(computerForms);
    return {variants.begin(), variants.end()};
}

std::vector<std::string> SpeechPlugin::wakeContextualStrings(const std::string& configuredPhrase) {
    std::vector<std::string> variants = wakeWordVariants(configuredPhrase);
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    return variants;
}

bool SpeechPlugin::matchesWakePhrase(const std::string& heard,
                                     const std::string& configuredPhrase) {
    const std::string text = normalizeWakeHeardText(heard);
    if (text.empty()) return false;
    for (const std::string& variant : wakeWordVariants(configuredPhrase))
        if (contains(text, variant)) return true;
    const std::string configured = platform::lowercased(configuredPhrase);
    if (!contains(configured, "hey") || !contains(configured, finalSyllable)) return false;
    const bool greeting = contains(text, "hey") || contains(text, "hay") || contains(text, "a ");
    if (!greeting) return false;
    for (const std::string_view name : looseNames)
        if (contains(text, name)) return true;
    static const platform::RegularExpression syllable = expression("\\bra\\b");
    return syllable.finds(text);
}

}  // namespace qivra::plugins
