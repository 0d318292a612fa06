#pragma once

// Reads JSON text token by token, so a large document decodes straight into
// its records without a JSON tree in between. The tokens come from
// nlohmann's own lexer, so strings, numbers and UTF-8 are judged exactly as
// Json::parse judges them; the reader adds the grammar and a nesting limit.
//
// A value is read where the reader stands, and reading it moves past it:
//   for (bool more = reader.beginObject(); more; more = reader.nextMember())
//       use(reader.key()), then read the member's value;
//   for (bool more = reader.beginArray(); more; more = reader.nextElement())
//       read the element.
// Text that is not JSON raises DecodingError ("The data isn't valid JSON…")
// and leaves the reader broken; a value of another kind than asked raises
// the same "Expected to decode…" error the tree readers raise, after which
// the value can still be passed (mark, recover) and reading go on.

#include <string>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra::coding {

class JsonReader {
public:
    explicit JsonReader(std::string_view text, int maxDepth = maxNestingDepth);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool atNull() const;
    // The document's name for the kind of the value here ("string", "array"…).
    std::string_view kindName() const;

    // An object: true when it has a first member, whose key() is then current.
    bool beginObject();
    // After a member's value: true when another member follows.
    bool nextMember();
    // The current member's key, valid until the next beginObject/nextMember.
    std::string_view key() const { return key_; }

    // An array: true when it has a first element, which the reader is then at.
    bool beginArray();
    bool nextElement();

    std::string readString();
    // Any value as a JSON tree (what a record without a field listing reads).
    Json readTree();
    // Moves past any value, still checking it is JSON.
    void skipValue();

    // The document must end after its value.
    void finish();

    // Where the value the reader is at begins.
    struct Mark {
        std::size_t offset;
        int depth;
    };
    Mark mark() const;
    // After reading the value begun at `start` failed for what it holds:
    // moves past the rest of it and gives the whole value as a tree. A value
    // whose text is not JSON breaks the reader and throws.
    Json recover(const Mark& start);
    // The text of the value begun at `start`, which the reader has passed.
    std::string_view textSince(const Mark& start) const;
    // Whether a failure came from the text itself: nothing after it reads.
    bool broken() const { return broken_; }
    // The line the reader has come to, from 1.
    std::size_t line() const { return lexer_.get_position().lines_read + 1; }

private:
    using Lexer =
        nlohmann::detail::lexer<Json, nlohmann::detail::iterator_input_adapter<const char*>>;
    using Token = Lexer::token_type;

    void advance();
    [[noreturn]] void syntaxError(std::string_view expected) const;
    void enter();
    bool leave();
    void readKey();
    template <class Sax>
    void walk(Sax& sax);

    std::string_view text_;
    Lexer lexer_;
    Token token_{};
    // Where the token before token_ ends.
    std::size_t previousEnd_ = 0;
    mutable bool broken_ = false;
    std::string key_;
    int depth_ = 0;
    int maxDepth_;
};

}  // namespace qivra::coding
