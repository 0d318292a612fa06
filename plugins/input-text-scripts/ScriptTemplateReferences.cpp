#include "plugins/input-text-scripts/ScriptTemplateReferences.h"

#include <map>

namespace qivra::plugins {

std::optional<std::string_view> templateAt(std::string_view text, std::size_t at) {
    if (text.compare(at, 2, "{{") != 0) return std::nullopt;
    const std::size_t end = text.find_first_of("{}", at + 2);
    if (end == std::string_view::npos || end == at + 2 || text.compare(end, 2, "}}") != 0)
        return std::nullopt;
    return text.substr(at + 2, end - at - 2);
}

std::optional<std::string> TemplateReferenceNames::referenceFor(std::string_view inner) {
    if (auto known = names_.find(inner); known != names_.end()) return known->second;
    std::string name;
    if (inner == "clipboard")
        name = "QIVRA_CLIPBOARD";
    else if (inner == "previousResult")
        name = "QIVRA_PREVIOUS_RESULT";
    else if (inner.starts_with("date:") && inner.size() > 5)
        name = "QIVRA_DATE_" + std::to_string(dates_ + 1);
    else
        return std::nullopt;
    auto value = valueOf_(inner);
    if (!value) return std::nullopt;
    if (inner.starts_with("date:")) ++dates_;
    names_.emplace(std::string(inner), name);
    values_.emplace_back(name, std::move(*value));
    return name;
}

bool TemplateReferenceNames::replaceAt(
    std::string_view text, std::size_t& at, std::string& out,
    const std::function<std::string(const std::string& name)>& written) {
    const auto inner = templateAt(text, at);
    if (!inner) return false;
    const auto name = referenceFor(*inner);
    if (!name) return false;
    out += written(*name);
    at += inner->size() + 4;
    return true;
}

namespace {

enum class Place { code, lineComment, blockComment, singleQuoted, doubleQuoted, templateLiteral };

class Rewriter {
public:
    explicit Rewriter(const TemplateValues& valueOf) : names_(valueOf) {}

    ReferencedProgram rewrite(std::string_view text) {
        // Where we are, innermost last; code inside `${…}` of a template
        // literal counts its braces to know where it ends.
        std::vector<std::pair<Place, int>> places{{Place::code, 0}};
        for (std::size_t at = 0; at < text.size();) {
            auto& [place, braces] = places.back();
            if (!isComment(place) &&
                names_.replaceAt(text, at, out_, [&, here = place](const std::string& name) {
                    return written(name, here);
                }))
                continue;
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
        return {std::move(out_), names_.takeValues()};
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

    TemplateReferenceNames names_;
    std::string out_;
};

// Where a shell scan stands. `code` inside "$(…)" counts its parentheses to
// know where the substitution ends; `backticks` is code up to the next "`".
enum class ShellPlace { code, backticks, comment, singleQuoted, ansiQuoted, doubleQuoted };

bool startsShellWord(std::string_view text, std::size_t at) {
    return at == 0 || std::string_view(" \t\n;&|()<>").find(text[at - 1]) != std::string_view::npos;
}

std::string shellReference(const std::string& name, ShellPlace place) {
    const std::string expansion = "${" + name + "}";
    switch (place) {
        case ShellPlace::doubleQuoted:
            return expansion;
        case ShellPlace::singleQuoted:
            return "'\"" + expansion + "\"'";
        case ShellPlace::ansiQuoted:
            return "'\"" + expansion + "\"$'";
        default:
            return "\"" + expansion + "\"";
    }
}

std::string appleScriptReference(const std::string& name, bool inString) {
    const std::string attribute = "(system attribute \"" + name + "\")";
    return inString ? "\" & " + attribute + " & \"" : attribute;
}

}  // namespace

ReferencedProgram referencingTemplates(std::string_view program, const TemplateValues& valueOf) {
    return Rewriter(valueOf).rewrite(program);
}

ReferencedProgram referencingShellTemplates(std::string_view text, const TemplateValues& valueOf) {
    TemplateReferenceNames names(valueOf);
    std::string out;
    std::vector<std::pair<ShellPlace, int>> places{{ShellPlace::code, 0}};
    for (std::size_t at = 0; at < text.size();) {
        auto& [place, parentheses] = places.back();
        if (place != ShellPlace::comment &&
            names.replaceAt(text, at, out, [here = place](const std::string& name) {
                return shellReference(name, here);
            }))
            continue;
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        out += c;
        ++at;
        const bool isCode = place == ShellPlace::code || place == ShellPlace::backticks;
        if (c == '\\' && place != ShellPlace::singleQuoted && place != ShellPlace::comment) {
            if (at < text.size()) out += text[at++];
            continue;
        }
        if ((isCode || place == ShellPlace::doubleQuoted) && c == '$' && next == '(') {
            out += next;
            ++at;
            places.push_back({ShellPlace::code, 0});
            continue;
        }
        if ((isCode || place == ShellPlace::doubleQuoted) && c == '`') {
            if (place == ShellPlace::backticks)
                places.pop_back();
            else
                places.push_back({ShellPlace::backticks, 0});
            continue;
        }
        switch (place) {
            case ShellPlace::code:
            case ShellPlace::backticks:
                if (c == '\'') {
                    places.push_back({ShellPlace::singleQuoted, 0});
                } else if (c == '$' && next == '\'') {
                    out += next;
                    ++at;
                    places.push_back({ShellPlace::ansiQuoted, 0});
                } else if (c == '"') {
                    places.push_back({ShellPlace::doubleQuoted, 0});
                } else if (c == '#' && startsShellWord(text, at - 1)) {
                    places.push_back({ShellPlace::comment, 0});
                } else if (c == '(' && place == ShellPlace::code) {
                    ++parentheses;
                } else if (c == ')' && place == ShellPlace::code) {
                    if (parentheses > 0)
                        --parentheses;
                    else if (places.size() > 1)
                        places.pop_back();  // the end of a "$(…)"
                }
                break;
            case ShellPlace::comment:
                if (c == '\n') places.pop_back();
                break;
            case ShellPlace::singleQuoted:
            case ShellPlace::ansiQuoted:
                if (c == '\'') places.pop_back();
                break;
            case ShellPlace::doubleQuoted:
                if (c == '"') places.pop_back();
                break;
        }
    }
    return {std::move(out), names.takeValues()};
}

ReferencedProgram referencingAppleScriptTemplates(std::string_view text,
                                                  const TemplateValues& valueOf) {
    TemplateReferenceNames names(valueOf);
    std::string out;
    bool inString = false;
    bool inLineComment = false;
    int blockComments = 0;  // "(* … *)" nest
    for (std::size_t at = 0; at < text.size();) {
        if (!inLineComment && blockComments == 0 &&
            names.replaceAt(text, at, out, [&](const std::string& name) {
                return appleScriptReference(name, inString);
            }))
            continue;
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        out += c;
        ++at;
        if (inLineComment) {
            inLineComment = c != '\n' && c != '\r';
        } else if (blockComments > 0) {
            if ((c == '(' && next == '*') || (c == '*' && next == ')')) {
                blockComments += c == '(' ? 1 : -1;
                out += text[at++];
            }
        } else if (inString) {
            if (c == '\\' && at < text.size())
                out += text[at++];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if ((c == '-' && next == '-') || c == '#') {
            inLineComment = true;
        } else if (c == '(' && next == '*') {
            blockComments = 1;
            out += text[at++];
        }
    }
    return {std::move(out), names.takeValues()};
}

}  // namespace qivra::plugins
