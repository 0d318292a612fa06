#include "platform/linux/PocketsphinxKeyphrases.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

namespace qivra::platform {

namespace {

constexpr const char* keyphraseSearch = "keyphrases";
constexpr const char* phoneLoopSearch = "phones";
constexpr std::size_t maxPhrases = 32;
constexpr std::size_t maxWords = 8;

// How much better per frame the phrase's words must explain their stretch
// of the audio than the best string of phones does (in the decoder's scaled
// log units). Among espeak-ng recordings of several voices, rates and
// pitches, with and without silence and noise around them, "hey computer"
// mostly leads by 6 to 18 and "hello world" by 6 to 20; other speech ("hey
// there", "good morning everyone", "hello world" for the one, "what time is
// it", "open my mail"...) by less than 4, with a few near misses ("hey come
// here", "hey commuter").
constexpr double minimumLeadPerFrame = 5.0;

// The model's phones, each a word of its own (a name no phrase word can
// have), and the grammar that strings any of them together.
constexpr std::array<const char*, 39> phones{
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

std::string phoneWord(const char* phone) {
    std::string word = "ph_";
    for (const char* c = phone; *c; ++c)
        word += char(*c - 'A' + 'a');
    return word;
}

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || c == '\'';
}

// The phrase's words when it qualifies (see `keyphraseGrammar`).
std::optional<std::vector<std::string>> sayableWords(
    const std::string& phrase, const std::function<bool(const std::string&)>& knows) {
    std::vector<std::string> words;
    std::istringstream in(phrase);
    for (std::string word; in >> word;) {
        for (const char c : word)
            if (!isWordCharacter(c)) return std::nullopt;
        if (words.size() == maxWords || !knows(word)) return std::nullopt;
        words.push_back(word);
    }
    if (words.empty()) return std::nullopt;
    return words;
}

// One decoding of the whole audio with the current search: the words
// heard and each one's frames and acoustic score.
struct Segment {
    bool isWord = false;  // not silence or noise
    int start = 0;
    int end = 0;
    long score = 0;
};

struct Decoding {
    std::string text;
    std::vector<Segment> segments;
};

Decoding decode(ps_decoder_t* decoder, const std::vector<std::int16_t>& audio) {
    ps_start_utt(decoder);
    if (!audio.empty()) ps_process_raw(decoder, audio.data(), audio.size(), FALSE, TRUE);
    ps_end_utt(decoder);
    Decoding out;
    const char* hypothesis = ps_get_hyp(decoder, nullptr);
    if (!hypothesis || !*hypothesis) return out;
    out.text = hypothesis;
    for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
        Segment part;
        const char* word = ps_seg_word(segment);
        part.isWord = word[0] != '<' && word[0] != '[';
        ps_seg_frames(segment, &part.start, &part.end);
        int32 acoustic = 0, language = 0, backoff = 0;
        ps_seg_prob(segment, &acoustic, &language, &backoff);
        part.score = acoustic;
        out.segments.push_back(part);
    }
    return out;
}

// The acoustic score of frames `from`...`to`, a segment that reaches
// beyond them counted by its share of frames inside.
double scoreWithin(const Decoding& decoding, int from, int to) {
    double score = 0;
    for (const Segment& part : decoding.segments) {
        const int inside = std::min(to, part.end) - std::max(from, part.start) + 1;
        if (inside > 0) score += double(part.score) * inside / (part.end - part.start + 1);
    }
    return score;
}

}  // namespace

std::optional<std::string> keyphraseGrammar(const std::vector<std::string>& phrases,
                                            const std::function<bool(const std::string&)>& knows) {
    std::string alternatives;
    std::size_t count = 0;
    for (const std::string& phrase : phrases) {
        if (count == maxPhrases) break;
        const auto words = sayableWords(phrase, knows);
        if (!words) continue;
        if (count++) alternatives += " | ";
        for (std::size_t i = 0; i < words->size(); ++i)
            alternatives += (i ? " " : "") + (*words)[i];
    }
    if (!count) return std::nullopt;
    return "#JSGF V1.0; grammar keyphrases; public <phrase> = " + alternatives + ";";
}

void addPhoneLoop(ps_decoder_t* decoder) {
    std::string alternatives;
    for (const char* phone : phones) {
        const std::string word = phoneWord(phone);
        // Not added to the language model: dictation never hears them.
        ps_add_word(decoder, word.c_str(), phone, FALSE);
        alternatives += (alternatives.empty() ? "" : " | ") + word;
    }
    const std::string grammar =
        "#JSGF V1.0; grammar phones; public <loop> = (" + alternatives + ")+;";
    ps_set_jsgf_string(decoder, phoneLoopSearch, grammar.c_str());
}

bool dictionaryHolds(ps_decoder_t* decoder, const std::string& word) {
    char* pronunciation = ps_lookup_word(decoder, word.c_str());
    ckd_free(pronunciation);
    return pronunciation != nullptr;
}

bool useKeyphrases(ps_decoder_t* decoder, const std::vector<std::string>& phrases) {
    const auto grammar = keyphraseGrammar(
        phrases, [decoder](const std::string& word) { return dictionaryHolds(decoder, word); });
    return grammar && ps_set_jsgf_string(decoder, keyphraseSearch, grammar->c_str()) == 0 &&
           ps_set_search(decoder, keyphraseSearch) == 0;
}

std::optional<std::string> spotKeyphrase(ps_decoder_t* decoder,
                                         const std::vector<std::int16_t>& audio) {
    const Decoding phrase = decode(decoder, audio);
    // The frames the phrase's words take, compared with the loop's best
    // phones there.
    int from = std::numeric_limits<int>::max(), to = -1;
    for (const Segment& part : phrase.segments)
        if (part.isWord) from = std::min(from, part.start), to = std::max(to, part.end);
    if (to < from) return std::nullopt;
    ps_set_search(decoder, phoneLoopSearch);
    const Decoding loop = decode(decoder, audio);
    ps_set_search(decoder, keyphraseSearch);
    if (loop.text.empty()) return std::nullopt;
    const double lead =
        (scoreWithin(phrase, from, to) - scoreWithin(loop, from, to)) / (to - from + 1);
    if (lead < minimumLeadPerFrame) return std::nullopt;
    return phrase.text;
}

}  // namespace qivra::platform
