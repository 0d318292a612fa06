#include "models/json/JsonReader.h"

#include <cmath>

namespace qivra::coding {

namespace {

// Takes every value and keeps nothing: skipping still checks the grammar.
struct Discard {
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
};

constexpr auto unknownSize = static_cast<std::size_t>(-1);

}  // namespace

JsonReader::JsonReader(std::string_view text, int maxDepth)
    : text_(text),
      lexer_(nlohmann::detail::input_adapter(text.data(), text.data() + text.size())),
      maxDepth_(maxDepth) {
    advance();
}

void JsonReader::advance() {
    previousEnd_ = lexer_.get_position().chars_read_total;
    token_ = lexer_.scan();
    if (token_ == Token::parse_error) syntaxError("");
    if (token_ == Token::value_float && !std::isfinite(lexer_.get_number_float()))
        syntaxError("a finite number");
}

void JsonReader::syntaxError(std::string_view expected) const {
    broken_ = true;
    const auto position = lexer_.get_position();
    std::string reason = "The data isn't valid JSON: at line " +
                         std::to_string(position.lines_read + 1) + ", column " +
                         std::to_string(position.chars_read_current_line) + ": ";
    if (token_ == Token::parse_error)
        reason += lexer_.get_error_message();
    else
        reason += "expected " + std::string(expected) + ", found " + Lexer::token_type_name(token_);
    throw DecodingError("", std::move(reason));
}

bool JsonReader::atNull() const {
    return token_ == Token::literal_null;
}

std::string_view JsonReader::kindName() const {
    switch (token_) {
        case Token::literal_null:
            return "null";
        case Token::literal_true:
        case Token::literal_false:
            return "bool";
        case Token::value_string:
            return "string";
        case Token::value_unsigned:
        case Token::value_integer:
        case Token::value_float:
            return "number";
        case Token::begin_array:
            return "array";
        case Token::begin_object:
            return "dictionary";
        default:
            syntaxError("a value");
    }
}

void JsonReader::enter() {
    if (++depth_ > maxDepth_) {
        broken_ = true;
        throw DecodingError(
            "", "The data is nested more than " + std::to_string(maxDepth_) + " levels deep.");
    }
}

// Past a container's closing bracket; false, as there is no further member.
bool JsonReader::leave() {
    --depth_;
    advance();
    return false;
}

bool JsonReader::beginObject() {
    if (token_ != Token::begin_object) kindMismatch("dictionary", kindName());
    enter();
    advance();
    if (token_ == Token::end_object) return leave();
    readKey();
    return true;
}

bool JsonReader::nextMember() {
    if (token_ == Token::end_object) return leave();
    if (token_ != Token::value_separator) syntaxError("',' or '}'");
    advance();
    readKey();
    return true;
}

void JsonReader::readKey() {
    if (token_ != Token::value_string) syntaxError("a key");
    key_ = lexer_.get_string();
    advance();
    if (token_ != Token::name_separator) syntaxError("':'");
    advance();
}

bool JsonReader::beginArray() {
    if (token_ != Token::begin_array) kindMismatch("array", kindName());
    enter();
    advance();
    return token_ == Token::end_array ? leave() : true;
}

bool JsonReader::nextElement() {
    if (token_ == Token::end_array) return leave();
    if (token_ != Token::value_separator) syntaxError("',' or ']'");
    advance();
    return true;
}

std::string JsonReader::readString() {
    if (token_ != Token::value_string) kindMismatch("string", kindName());
    std::string text = lexer_.get_string();
    advance();
    return text;
}

template <class Sax>
void JsonReader::walk(Sax& sax) {
    switch (token_) {
        case Token::begin_object:
            sax.start_object(unknownSize);
            for (bool more = beginObject(); more; more = nextMember()) {
                sax.key(key_);
                walk(sax);
            }
            sax.end_object();
            return;
        case Token::begin_array:
            sax.start_array(unknownSize);
            for (bool more = beginArray(); more; more = nextElement())
                walk(sax);
            sax.end_array();
            return;
        case Token::literal_null:
            sax.null();
            break;
        case Token::literal_true:
            sax.boolean(true);
            break;
        case Token::literal_false:
            sax.boolean(false);
            break;
        case Token::value_string:
            sax.string(lexer_.get_string());
            break;
        case Token::value_unsigned:
            sax.number_unsigned(lexer_.get_number_unsigned());
            break;
        case Token::value_integer:
            sax.number_integer(lexer_.get_number_integer());
            break;
        case Token::value_float:
            sax.number_float(lexer_.get_number_float(), lexer_.get_string());
            break;
        default:
            syntaxError("a value");
    }
    advance();
}

Json JsonReader::readTree() {
    Json value;
    nlohmann::detail::json_sax_dom_parser<Json> sax(value, true);
    walk(sax);
    return value;
}

void JsonReader::skipValue() {
    Discard sax;
    walk(sax);
}

void JsonReader::finish() {
    if (token_ != Token::end_of_input) syntaxError("the end of the text");
}

JsonReader::Mark JsonReader::mark() const {
    std::size_t offset = previousEnd_;
    while (offset < text_.size() &&
           std::string_view(" \t\n\r").find(text_[offset]) != std::string_view::npos)
        ++offset;
    return {offset, depth_};
}

Json JsonReader::recover(const Mark& start) {
    // Still at its first token: nothing of it was read.
    if (previousEnd_ <= start.offset) {
        skipValue();
    } else {
        // Inside it: the brackets lead out; the parse below checks the rest.
        while (depth_ > start.depth) {
            switch (token_) {
                case Token::begin_object:
                case Token::begin_array:
                    enter();
                    advance();
                    break;
                case Token::end_object:
                case Token::end_array:
                    leave();
                    break;
                case Token::end_of_input:
                    syntaxError("the end of the value");
                default:
                    advance();
            }
        }
    }
    try {
        return parseJson(textSince(start), maxDepth_ - start.depth);
    } catch (const DecodingError&) {
        broken_ = true;
        throw;
    }
}

std::string_view JsonReader::textSince(const Mark& start) const {
    return text_.substr(start.offset, previousEnd_ - start.offset);
}

}  // namespace qivra::coding
