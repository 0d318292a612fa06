#include "plugins/input-text-scripts/ScriptTemplateReferences.h"

#include <map>

namespace qivra::plugins {

namespace {

enum class Place { code, lineComment, blockComment, singleQuoted, doubleQuoted, templateLiteral };

// The template starting at `at` ("{{…}}" with no braces inside): its inner
// text, or nothing.
std::optional<std::string_view> templateAt(std::string_view text, std::size_t at) {
    if (text.compare(at, 2, "{{") != 0) return std::nullopt;
    const std::size_t end = text.find_first_of("{}", at + 2);
    if (end == std::string_view::npos || end == at + 2 || text.compare(end, 2, "}}") != 0)
        return std::nullopt;
    return text.substr(at + 2, end - at - 2);
}

class Rewriter {
public:
    explicit Rewriter(const std::function<std::optional<std::string>(std::string_view)>& valueOf)
        : valueOf_(valueOf) {}

    ReferencedProgram rewrite(std::string_view text) {
        // Where we are, innermost last; code inside `${…}` of a template
        // literal counts its braces to know where it ends.
        std::vector<std::pair<Place, int>> places{{Place::code, 0}};
        for (std::size_t at = 0; at < text.size();) {
            auto& [place, braces] = places.back();
            if (auto inner = templateAt(text, at); inner && !isComment(place)) {
                if (auto name = referenceFor(*inner)) {
                    out_ += written(*name, place);
                    at += inner->size() + 4;
                    continue;
                }
            }
            const char c = text[at];
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            out_ += c;
            ++at;
            switch (place) {
                case Place::code:
                    if (c == '/' && next == '/') {
                        places.push_back({Place::lineComment, 0});
                    } else if (c == '/' && next == '*') {
                        out_ += next;
                        ++at;
                        places.push_back({Place::blockComment, 0});
                    } else if (c == '\'') {
                        places.push_back({Place::singleQuoted, 0});
                    } else if (c == '"') {
                        places.push_back({Place::doubleQuoted, 0});
                    } else if (c == '`') {
                        places.push_back({Place::templateLiteral, 0});
                    } else if (c == '{') {
                        ++braces;
                    } else if (c == '}') {
                        if (braces > 0)
                            --braces;
                        else if (places.size() > 1)
                            places.pop_back();  // back in the literal
                    }
                    break;
                case Place::lineComment:
                    if (c == '\n') places.pop_back();
                    break;
                case Place::blockComment:
                    if (c == '*' && next == '/') {
                        out_ += next;
                        ++at;
                        places.pop_back();
                    }
                    break;
                case Place::singleQuoted:
                case Place::doubleQuoted:
                case Place::templateLiteral:
                    if (c == '\\' && at < text.size()) {
                        out_ += text[at++];
                    } else if ((c == '\'' && place == Place::singleQuoted) ||
                               (c == '"' && place == Place::doubleQuoted) ||
                               (c == '`' && place == Place::templateLiteral) ||
                               (c == '\n' && place != Place::templateLiteral)) {
                        places.pop_back();
                    } else if (c == '$' && next == '{' && place == Place::templateLiteral) {
                        out_ += next;
                        ++at;
                        places.push_back({Place::code, 0});
                    }
                    break;
            }
        }
        return {std::move(out_), std::move(globals_)};
    }

private:
    static bool isComment(Place place) {
        return place == Place::lineComment || place == Place::blockComment;
    }

    static std::string written(const std::string& name, Place place) {
        switch (place) {
            case Place::singleQuoted:
                return "' + " + name + " + '";
            case Place::doubleQuoted:
                return "\" + " + name + " + \"";
            case Place::templateLiteral:
                return "${" + name + "}";
            default:
                return name;
        }
    }

    // The global for a template (one per distinct template), or nothing
    // when it is no template we fill.
    std::optional<std::string> referenceFor(std::string_view inner) {
        if (auto known = names_.find(std::string(inner)); known != names_.end())
            return known->second;
        std::string name;
        if (inner == "clipboard")
            name = "QIVRA_CLIPBOARD";
        else if (inner == "previousResult")
            name = "QIVRA_PREVIOUS_RESULT";
        else if (inner.starts_with("date:") && inner.size() > 5)
            name = "QIVRA_DATE_" + std::to_string(++dates_);
        else
            return std::nullopt;
        auto value = valueOf_(inner);
        if (!value) return std::nullopt;
        names_.emplace(std::string(inner), name);
        globals_.emplace_back(name, std::move(*value));
        return name;
    }

    const std::function<std::optional<std::string>(std::string_view)>& valueOf_;
    std::string out_;
    std::vector<std::pair<std::string, std::string>> globals_;
    std::map<std::string, std::string> names_;
    int dates_ = 0;
};

}  // namespace

ReferencedProgram referencingTemplates(
    std::string_view program,
    const std::function<std::optional<std::string>(std::string_view inner)>& valueOf) {
    return Rewriter(valueOf).rewrite(program);
}

}  // namespace qivra::plugins
