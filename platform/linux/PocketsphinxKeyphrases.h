#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ps_decoder_s;

namespace qivra::platform {

// Keyphrase spotting with pocketsphinx. The packaged model's keyword search
// reports nothing, and a grammar holding only the phrases names one of them
// for any speech; so a phrase's audio is decoded twice, once with a grammar
// of the phrases and once with a free loop of the model's phones, and a
// phrase counts as heard only when its words explain the audio clearly
// better per frame than any string of phones does. Other speech fits the
// phone loop about as well as the phrase or better.
//
// The decoder is one task's at a time; these run on that task's thread.

// The grammar (JSGF) of the phrases the decoder can say: lower case, words of
// letters and apostrophes that its dictionary holds, at most 8 words and 32
// phrases; none when no phrase qualifies. Other phrases are left out, so
// nothing in a phrase can reach the grammar's syntax.
std::optional<std::string> keyphraseGrammar(const std::vector<std::string>& phrases,
                                            const std::function<bool(const std::string&)>& knows);

// Whether the decoder's dictionary has the word.
bool dictionaryHolds(ps_decoder_s* decoder, const std::string& word);

// Gives a newly loaded decoder the phone loop the phrases compete with.
void addPhoneLoop(ps_decoder_s* decoder);

// Makes the phrases the decoder's search; false (the search unchanged) when
// none of them can be said with its dictionary.
bool useKeyphrases(ps_decoder_s* decoder, const std::vector<std::string>& phrases);

// The phrase heard in one phrase's audio (16 kHz mono), if one clearly was.
// The decoder is between utterances and stays on the keyphrase search.
std::optional<std::string> spotKeyphrase(ps_decoder_s* decoder,
                                         const std::vector<std::int16_t>& audio);

}  // namespace qivra::platform
