#include "mcp/tools/LogPredicate.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <optional>

#include "mcp/Utf8Text.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/RegularExpression.h"

namespace qivra::mcp {

namespace {

enum class Operator {
    equal,
    notEqual,
    less,
    lessEqual,
    greater,
    greaterEqual,
    contains,
    beginsWith,
    endsWith,
    like,
    matches,
    in
};

struct Value {
    bool isNumber = false;
    std::string text;
    double number = 0;
};

// messageType as the log's own numbers: default 0, info 1, debug 2, error
// 16, fault 17.
double messageTypeNumber(int level) {
    switch (level) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 4:
            return 16;
        case 5:
            return 17;
        default:
            return 0;
    }
}

std::string withoutDiacritics(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return text;
    const auto decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
        i += U16_LENGTH(c);
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

// "*" any run, "?" one character (bytes of UTF-8 count as one each only
// inside a character: we compare code points).
bool likeMatches(std::u32string_view text, std::u32string_view pattern) {
    std::size_t t = 0, p = 0, starP = std::u32string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++t, ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++, starT = t;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1, t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

std::u32string codePoints(const std::string& text) {
    std::u32string out;
    const auto unicode = icu::UnicodeString::fromUTF8(text);
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

}  // namespace

struct LogPredicate::Node {
    enum class Kind { constant, both, either, negation, comparison } kind = Kind::constant;
    bool constant = true;
    std::shared_ptr<const Node> left, right;
    std::string keyPath;
    Operator op = Operator::equal;
    bool caseInsensitive = false, diacriticInsensitive = false;
    std::vector<Value> values;  // one, or the list of IN
    std::shared_ptr<const platform::RegularExpression> pattern;

    bool evaluate(const platform::LogEntry& entry, const std::stop_token& stop) const {
        switch (kind) {
            case Kind::constant:
                return constant;
            case Kind::both:
                return left->evaluate(entry, stop) && right->evaluate(entry, stop);
            case Kind::either:
                return left->evaluate(entry, stop) || right->evaluate(entry, stop);
            case Kind::negation:
                return !left->evaluate(entry, stop);
            case Kind::comparison:
                return compare(entry, stop);
        }
        return false;
    }

    std::string normalized(std::string text) const {
        if (diacriticInsensitive) text = withoutDiacritics(text);
        if (caseInsensitive) text = platform::foldedCase(text);
        return text;
    }

    bool compare(const platform::LogEntry& entry, const std::stop_token& stop) const {
        std::string subject;
        double subjectNumber = 0;
        bool numeric = false;
        if (keyPath == "process")
            subject = entry.process;
        else if (keyPath == "subsystem")
            subject = entry.subsystem;
        else if (keyPath == "category")
            subject = entry.category;
        else if (keyPath == "composedMessage")
            subject = entry.message;
        else {  // messageType
            subject = messageTypeName(entry.level);
            subjectNumber = messageTypeNumber(entry.level);
            numeric = true;
        }
        if (op == Operator::matches) return pattern->finds(subject, stop);
        const auto one = [&](const Value& value) {
            if (value.isNumber) {
                if (!numeric) return false;
                switch (op) {
                    case Operator::equal:
                    case Operator::in:
                        return subjectNumber == value.number;
                    case Operator::notEqual:
                        return subjectNumber != value.number;
                    case Operator::less:
                        return subjectNumber < value.number;
                    case Operator::lessEqual:
                        return subjectNumber <= value.number;
                    case Operator::greater:
                        return subjectNumber > value.number;
                    case Operator::greaterEqual:
                        return subjectNumber >= value.number;
                    default:
                        return false;
                }
            }
            const auto a = normalized(subject), b = normalized(value.text);
            switch (op) {
                case Operator::equal:
                case Operator::in:
                    return a == b;
                case Operator::notEqual:
                    return a != b;
                case Operator::less:
                    return a < b;
                case Operator::lessEqual:
                    return a <= b;
                case Operator::greater:
                    return a > b;
                case Operator::greaterEqual:
                    return a >= b;
                case Operator::contains:
                    return a.find(b) != std::string::npos;
                case Operator::beginsWith:
                    return a.starts_with(b);
                case Operator::endsWith:
                    return a.ends_with(b);
                case Operator::like:
                    return likeMatches(codePoints(a), codePoints(b));
                default:
                    return false;
            }
        };
        for (const auto& value : values)
            if (one(value)) return true;
        return false;
    }
};

namespace {

using Node = LogPredicate::Node;
using NodePtr = std::shared_ptr<const Node>;

bool isKeyPath(std::string_view word) {
    return word == "process" || word == "subsystem" || word == "category" ||
           word == "messageType" || word == "composedMessage";
}

// Recursive descent over the text; every failure is a message, never a throw.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::variant<NodePtr, std::string> parse() {
        auto node = disjunction(0);
        if (!error_.empty()) return error_;
        skipBlanks();
        if (at_ < text_.size()) return failure("unexpected '" + std::string(1, text_[at_]) + "'");
        return node;
    }

private:
    std::string failure(std::string message) {
        if (error_.empty()) error_ = message + " at offset " + std::to_string(at_);
        return error_;
    }
    bool failed() const { return !error_.empty(); }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // The next word of letters, digits and "_" (not consumed).
    std::string_view peekWord() {
        skipBlanks();
        std::size_t end = at_;
        while (end < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
            ++end;
        return text_.substr(at_, end - at_);
    }

    static std::string upper(std::string_view word) {
        std::string out(word);
        for (auto& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return out;
    }

    bool takeKeyword(std::string_view keyword) {
        const auto word = peekWord();
        if (upper(word) != keyword) return false;
        at_ += word.size();
        return true;
    }
    bool takeSymbol(std::string_view symbol) {
        skipBlanks();
        if (text_.substr(at_, symbol.size()) != symbol) return false;
        at_ += symbol.size();
        return true;
    }

    NodePtr join(Node::Kind kind, NodePtr left, NodePtr right) {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    NodePtr disjunction(int depth) {
        auto left = conjunction(depth);
        while (!failed() && (takeKeyword("OR") || takeSymbol("||")))
            left = join(Node::Kind::either, left, conjunction(depth));
        return left;
    }

    NodePtr conjunction(int depth) {
        auto left = negation(depth);
        while (!failed() && (takeKeyword("AND") || takeSymbol("&&")))
            left = join(Node::Kind::both, left, negation(depth));
        return left;
    }

    NodePtr negation(int depth) {
        if (depth > LogPredicate::maximumDepth) {
            failure("predicate nested too deeply (max " +
                    std::to_string(LogPredicate::maximumDepth) + " levels)");
            return nullptr;
        }
        if (failed()) return nullptr;
        if (takeKeyword("NOT") || (peekNotEqualsSign() && takeSymbol("!")))
            return join(Node::Kind::negation, negation(depth + 1), nullptr);
        if (takeSymbol("(")) {
            auto inner = disjunction(depth + 1);
            if (!failed() && !takeSymbol(")")) failure("missing ')'");
            return inner;
        }
        for (const bool value : {true, false})
            if (takeKeyword(value ? "TRUEPREDICATE" : "FALSEPREDICATE")) {
                auto node = std::make_shared<Node>();
                node->constant = value;
                return node;
            }
        return comparison();
    }

    // "!" as NOT, but not the "!=" of a comparison.
    bool peekNotEqualsSign() {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == '!' &&
               (at_ + 1 >= text_.size() || text_[at_ + 1] != '=');
    }

    NodePtr comparison() {
        const auto word = peekWord();
        if (word.empty()) {
            failure(at_ >= text_.size() ? "unexpected end of predicate" : "expected a key path");
            return nullptr;
        }
        if (!isKeyPath(word)) {
            failure("unknown key path '" + std::string(word) + "'");
            return nullptr;
        }
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::comparison;
        node->keyPath = word;
        at_ += word.size();
        if (!takeOperator(*node)) return nullptr;
        if (node->op == Operator::in) {
            if (!takeSymbol("{")) {
                failure("IN needs a list such as {\"a\", \"b\"}");
                return nullptr;
            }
            do {
                auto value = literal(node->keyPath);
                if (!value) return nullptr;
                node->values.push_back(*value);
            } while (takeSymbol(","));
            if (!takeSymbol("}")) {
                failure("missing '}'");
                return nullptr;
            }
        } else {
            auto value = literal(node->keyPath);
            if (!value) return nullptr;
            node->values.push_back(*value);
        }
        if (node->op == Operator::matches) {
            if (node->values.front().isNumber) {
                failure("MATCHES needs a quoted pattern");
                return nullptr;
            }
            platform::RegularExpression::Options options = 0;
            if (node->caseInsensitive) options |= 2;  // UREGEX_CASE_INSENSITIVE
            auto compiled = platform::makeRegularExpression(
                "\\A(?:" + node->values.front().text + ")\\z", options);
            if (auto* problem = std::get_if<std::string>(&compiled)) {
                failure("invalid MATCHES pattern: " + *problem);
                return nullptr;
            }
            node->pattern = std::make_shared<const platform::RegularExpression>(
                std::move(std::get<platform::RegularExpression>(compiled)));
        }
        return node;
    }

    bool takeOperator(Node& node) {
        static const std::pair<const char*, Operator> symbols[] = {
            {"==", Operator::equal},        {"!=", Operator::notEqual},
            {"<>", Operator::notEqual},     {"<=", Operator::lessEqual},
            {">=", Operator::greaterEqual}, {"=<", Operator::lessEqual},
            {"=>", Operator::greaterEqual}, {"=", Operator::equal},
            {"<", Operator::less},          {">", Operator::greater}};
        for (const auto& [symbol, op] : symbols)
            if (takeSymbol(symbol)) {
                node.op = op;
                return true;
            }
        static const std::pair<const char*, Operator> words[] = {
            {"CONTAINS", Operator::contains}, {"BEGINSWITH", Operator::beginsWith},
            {"ENDSWITH", Operator::endsWith}, {"LIKE", Operator::like},
            {"MATCHES", Operator::matches},   {"IN", Operator::in}};
        for (const auto& [word, op] : words)
            if (takeKeyword(word)) {
                node.op = op;
                return takeOptions(node);
            }
        failure("expected a comparison operator");
        return false;
    }

    // "[c]", "[d]", "[cd]" after a word operator.
    bool takeOptions(Node& node) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != '[') return true;
        ++at_;
        while (at_ < text_.size() && text_[at_] != ']') {
            const char c = text_[at_++];
            if (c == 'c')
                node.caseInsensitive = true;
            else if (c == 'd')
                node.diacriticInsensitive = true;
            else {
                failure("unknown comparison option '" + std::string(1, c) + "'");
                return false;
            }
        }
        if (!takeSymbol("]")) {
            failure("missing ']'");
            return false;
        }
        return true;
    }

    std::optional<Value> literal(const std::string& keyPath) {
        skipBlanks();
        if (at_ >= text_.size()) {
            failure("unexpected end of predicate");
            return std::nullopt;
        }
        const char quote = text_[at_];
        if (quote == '"' || quote == '\'') {
            ++at_;
            std::string value;
            while (at_ < text_.size() && text_[at_] != quote) {
                if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                    const char next = text_[++at_];
                    value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    value += text_[at_];
                }
                ++at_;
            }
            if (at_ >= text_.size()) {
                failure("unterminated string");
                return std::nullopt;
            }
            ++at_;
            return Value{false, std::move(value), 0};
        }
        double number = 0;
        const auto* begin = text_.data() + at_;
        // Digits only: from_chars would also read "inf" of "info" and "nan".
        const bool numeric =
            std::isdigit(static_cast<unsigned char>(quote)) || quote == '-' || quote == '.';
        const auto [end, error] = numeric
                                      ? std::from_chars(begin, text_.data() + text_.size(), number)
                                      : std::from_chars_result{begin, std::errc::invalid_argument};
        if (error == std::errc() && end != begin) {
            at_ += static_cast<std::size_t>(end - begin);
            return Value{true, {}, number};
        }
        // messageType takes its words bare: messageType == error.
        const auto word = peekWord();
        static const char* const types[] = {"default", "info", "debug", "error", "fault"};
        if (keyPath == "messageType")
            for (const char* type : types)
                if (word == type) {
                    at_ += word.size();
                    return Value{false, type, 0};
                }
        failure(word.empty() ? "expected a value" : "unquoted value '" + std::string(word) + "'");
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::string messageTypeName(int level) {
    static const char* const names[] = {"undefined", "debug", "info", "default", "error", "fault"};
    return level >= 0 && level <= 5 ? names[level] : "undefined";
}

std::variant<LogPredicate, std::string> LogPredicate::parse(std::string_view text) {
    if (characterCount(text) > maximumLength)
        return "predicate too long (max " + std::to_string(maximumLength) + " chars)";
    auto parsed = Parser(text).parse();
    if (auto* message = std::get_if<std::string>(&parsed)) return *message;
    return LogPredicate(std::get<NodePtr>(parsed));
}

LogPredicate LogPredicate::equals(std::string keyPath, std::string value) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::comparison;
    node->keyPath = std::move(keyPath);
    node->values.push_back(Value{false, std::move(value), 0});
    return LogPredicate(node);
}

LogPredicate LogPredicate::both(LogPredicate left, LogPredicate right) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::both;
    node->left = std::move(left.root_);
    node->right = std::move(right.root_);
    return LogPredicate(node);
}

bool LogPredicate::matches(const platform::LogEntry& entry, std::stop_token stop) const {
    return root_->evaluate(entry, stop);
}

}  // namespace qivra::mcp
