#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qivra::plugins {

// A program with its templates replaced by references, and the values those
// references name (globals of a JavaScript run, environment variables of a
// shell or an AppleScript), in order of first use.
struct ReferencedProgram {
    std::string text;
    std::vector<std::pair<std::string, std::string>> globals;
};

// Gets a template's inner text ("clipboard", "date:yyyy") and answers its
// value, or nothing to leave it as typed.
using TemplateValues = std::function<std::optional<std::string>(std::string_view inner)>;

// The template starting at `at` ("{{…}}" with no braces inside): its inner
// text, or nothing.
std::optional<std::string_view> templateAt(std::string_view text, std::size_t at);

// Names the values of one program's templates, one per distinct template:
// QIVRA_CLIPBOARD, QIVRA_PREVIOUS_RESULT, QIVRA_DATE_1, …
class TemplateReferenceNames {
public:
    explicit TemplateReferenceNames(const TemplateValues& valueOf) : valueOf_(valueOf) {}

    // The name for a template, or nothing when it is no template we fill.
    std::optional<std::string> referenceFor(std::string_view inner);
    // When a template we fill starts at `at` in `text`: appends its
    // reference, as `written` writes the name, to `out`, moves `at` past the
    // template and answers true.
    bool replaceAt(std::string_view text, std::size_t& at, std::string& out,
                   const std::function<std::string(const std::string& name)>& written);
    std::vector<std::pair<std::string, std::string>> takeValues() { return std::move(values_); }

private:
    const TemplateValues& valueOf_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::map<std::string, std::string, std::less<>> names_;
    int dates_ = 0;
};

// The three rewriters below replace each "{{clipboard}}",
// "{{previousResult}}" and "{{date:<format>}}" of a program by a reference
// written for its place; inside a comment a template stays as typed. The
// value never enters the program: a place misjudged gives a wrong text or a
// syntax error, never code.

// JavaScript: bare in code, `' + NAME + '` inside a quoted literal (with
// that literal's quote), `${NAME}` inside a template literal.
ReferencedProgram referencingTemplates(std::string_view program, const TemplateValues& valueOf);

// A shell line (zsh or sh): `"${NAME}"` outside quotes, `${NAME}` inside
// double quotes, `'"${NAME}"'` inside single quotes (`'"${NAME}"$'` inside
// $'…'); command substitutions inside double quotes are code again.
ReferencedProgram referencingShellTemplates(std::string_view line, const TemplateValues& valueOf);

// AppleScript: `(system attribute "NAME")` in code, `" & (system attribute
// "NAME") & "` inside a string literal.
ReferencedProgram referencingAppleScriptTemplates(std::string_view source,
                                                  const TemplateValues& valueOf);

}  // namespace qivra::plugins
