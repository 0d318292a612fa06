#include "editor/action-editors/TextTransformEditor.h"

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor::TextTransformEditor {

namespace {

// Off only when stored as false or 0: a missing key, text or any other
// value takes the text from the selection or the clipboard.
bool typedInput(const ActionData& data) {
    const auto found = data.find("useClipboard");
    if (found == data.end()) return false;
    const auto& value = found->second;
    if (value.kind() == AnyCodable::Kind::Bool) return !*value.boolValue();
    return value.kind() == AnyCodable::Kind::Int && *value.intValue() == 0;
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{0, "Regex Find & Replace"},
                                       {1, "Uppercase"},
                                       {2, "Lowercase"},
                                       {3, "Title Case"},
                                       {4, "Trim Whitespace"},
                                       {5, "Reverse Text"},
                                       {6, "URL Encode"},
                                       {7, "URL Decode"},
                                       {8, "Base64 Encode"},
                                       {9, "Base64 Decode"},
                                       {10, "Count Characters"},
                                       {11, "Count Words"},
                                       {12, "Count Lines"},
                                       {13, "Sort Lines"},
                                       {14, "Remove Duplicates"},
                                       {15, "Prettify JSON"},
                                       {16, "Regex Extract"}});
        const auto code = readInt(data, "actionType", 0);
        view.picked = forms::pickedOption(view.options, code);
        if (typedInput(data)) view.rows.emplace_back("input");
        if (code == 0 || code == 16) view.rows.emplace_back("pattern");
        if (code == 0) view.rows.emplace_back("replacement");
        if (code == 13)
            view.help =
                "Sorts lines A\u2013Z and ignores case, so Banana sorts with apple rather than "
                "after Zebra.";
        if (code == 4)
            view.help =
                "Removes extra spaces at the start and end, trims each line, and collapses "
                "repeated spaces inside a line. Select the text in another app, then run the "
                "shortcut \u2014 the selection is replaced.";
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withActionType(data, code);
    };
    return rules;
}

}  // namespace qivra::editor::TextTransformEditor
