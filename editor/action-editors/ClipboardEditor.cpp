#include "editor/action-editors/ClipboardEditor.h"

#include <array>

namespace qivra::editor::ClipboardEditor {

namespace {

constexpr const char* selectFirst =
    "Select some text in another app first. Test switches back to that app, sends the keystroke "
    "and shows what was copied.";
constexpr const char* changesSelection =
    "Select some text in another app first. Test switches back, copies the selection, changes it "
    "and pastes it over the selection. Your clipboard is put back afterwards.";
constexpr const char* showsClipboard =
    "Test puts the text on the clipboard and shows you what it now contains.";

struct Row {
    std::int64_t code;
    const char* label;
    const char* help;
};

// Menu order; code -1 is a divider.
constexpr std::array<Row, 16> table{{
    {1, "Set Clipboard to Text", showsClipboard},
    {2, "Set Clipboard to Date", showsClipboard},
    {-1, nullptr, nullptr},
    {3, "Copy (Ctrl+C)", selectFirst},
    {4, "Cut (Ctrl+X)", selectFirst},
    {5, "Paste (Ctrl+V)",
     "Click into a text field in another app first. Test switches back to that app and pastes "
     "there."},
    {11, "Save Clipboard",
     "Test remembers the current clipboard and shows what was saved. Use Restore Clipboard to "
     "bring it back."},
    {12, "Restore Clipboard",
     "Test puts the clipboard saved by Save Clipboard back and shows it. Run Save Clipboard "
     "first."},
    {-1, nullptr, nullptr},
    {6, "UPPERCASE Selection", changesSelection},
    {7, "lowercase Selection", changesSelection},
    {8, "Capitalize Selection", changesSelection},
    {-1, nullptr, nullptr},
    {9, "Find & Replace in Selection",
     "Select some text in another app first. Test replaces the search text inside that "
     "selection. Your clipboard is put back afterwards."},
    {-1, nullptr, nullptr},
    {10, "File Manager Selection Path(s) to Clipboard",
     "Linux file managers do not share their selection with other programs, so this command "
     "cannot read it. Copy the files in the file manager instead (Ctrl+C): their paths are then "
     "on the clipboard."},
}};

}  // namespace

std::int64_t currentCommand(const ActionData& data) {
    return forms::numberOrOlderAction(data);
}

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        const auto code = currentCommand(data);
        view.options = forms::tableOptions(table);
        for (const auto& row : table)
            if (row.code == code) view.help = row.help;
        view.picked = forms::pickedOption(view.options, code);
        switch (code) {
            case 1:
                view.rows = {"textNote", "text", "appendToClipboard", "pasteAfter"};
                break;
            case 2:
                view.rows = {"dateFormat", "example", "appendToClipboard", "pasteAfter"};
                view.note = forms::dateExample(data, seams);
                break;
            case 3:
            case 4:
            case 10:
                view.rows = {"appendToClipboard"};
                break;
            case 9:
                view.rows = {"searchText", "replaceText", "caseSensitive"};
                break;
            default:
                break;
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withActionType(data, value);
    };
    return rules;
}

}  // namespace qivra::editor::ClipboardEditor
