#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qivra::plugins {

// A JavaScript program with its templates replaced by references, and the
// globals those references name, in order of first use.
struct ReferencedProgram {
    std::string text;
    std::vector<std::pair<std::string, std::string>> globals;
};

// Replaces each "{{clipboard}}", "{{previousResult}}" and "{{date:<format>}}"
// in `program` by a reference to a global holding its value (QIVRA_CLIPBOARD,
// QIVRA_PREVIOUS_RESULT, QIVRA_DATE_1, …), written for its place: bare in
// code, `' + NAME + '` inside a quoted literal (with that literal's quote),
// `${NAME}` inside a template literal; inside a comment a template stays as
// typed. `valueOf` gets the template's inner text ("clipboard",
// "date:yyyy") and answers its value, or nothing to leave it as typed. The
// value never enters the program: a place misjudged gives a wrong text or a
// syntax error, never code.
ReferencedProgram referencingTemplates(
    std::string_view program,
    const std::function<std::optional<std::string>(std::string_view inner)>& valueOf);

}  // namespace qivra::plugins
