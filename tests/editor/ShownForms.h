#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/ParameterBindings.h"
#include "editor/shell/HotkeyRecorderModel.h"
#include "tests/editor/CountedData.h"

namespace qivra::testing {

// One stored map shown by a form: the map showing writes (none: no write),
// then what the form shows of the map as it then stands.
struct Shown {
    const char* what;
    ActionData stored;
    std::optional<ActionData> written;
    std::vector<std::string> rows;
    std::optional<std::int64_t> picked;
    // Checked when set.
    std::optional<std::string> help = std::nullopt;
    // The written map is read as another command on the next showing, which
    // writes that command's name once.
    bool settlesOnSecondShowing = false;
    // Texts checked when set: the picker's choice, the text fields (field
    // id, text) and the key recorder (over the seams' keys).
    std::optional<std::string> pickedText = std::nullopt;
    std::vector<std::pair<std::string, std::string>> fields = {};
    std::optional<std::string> keyText = std::nullopt;
};

// The text of the option `view` picks, or none.
inline std::optional<std::string> pickedText(const editor::FormView& view) {
    for (const auto& option : view.options)
        if (!option.divider && view.picked == option.value) return option.text;
    return std::nullopt;
}

// What the key form's recorder shows of `data`.
inline std::string keyText(const ActionData& data, const editor::FormSeams& seams) {
    CountedData shown{data};
    editor::HotkeyRecorderModel recorder({editor::intBinding(shown.binding(), "keycode", 0),
                                          editor::uintBinding(shown.binding(), "modifiers", 0),
                                          editor::boolBinding(shown.binding(), "hasKey", false)},
                                         false, *seams.keys, *seams.recorderKeys, *seams.recording,
                                         *seams.alerts);
    return recorder.displayText().toStdString();
}

// Shows each row's map with the rules of `form`; a second showing writes
// nothing new (some forms write the same map on every showing).
inline void expectShown(std::string_view form, const std::vector<Shown>& table,
                        const editor::FormSeams& seams = {}) {
    const auto* rules = editor::formRules(form);
    ASSERT_NE(rules, nullptr) << form;
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(form) + ": " + row.what);
        const auto written = rules->normalized(row.stored, seams);
        EXPECT_EQ(written, row.written);
        const auto shown = written.value_or(row.stored);
        const auto second = rules->normalized(shown, seams).value_or(shown);
        if (row.settlesOnSecondShowing) {
            EXPECT_EQ(rules->normalized(second, seams).value_or(second), second);
        } else {
            EXPECT_EQ(second, shown) << "a second showing changes the map";
        }
        const auto view = rules->view(shown, seams);
        EXPECT_EQ(view.rows, row.rows);
        EXPECT_EQ(view.picked, row.picked);
        if (row.help) {
            EXPECT_EQ(view.help, *row.help);
        }
        if (row.pickedText) {
            EXPECT_EQ(pickedText(view), row.pickedText);
        }
        for (const auto& [id, text] : row.fields) {
            CountedData shownData{shown};
            EXPECT_EQ(editor::stringBinding(shownData.binding(), view.fieldKey(id), "").get(), text)
                << id;
        }
        if (row.keyText) {
            ASSERT_TRUE(seams.keys && seams.recorderKeys && seams.recording && seams.alerts);
            EXPECT_EQ(keyText(shown, seams), *row.keyText);
        }
    }
}

}  // namespace qivra::testing
