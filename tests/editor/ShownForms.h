#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/action-editors/FormRules.h"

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
};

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
    }
}

}  // namespace qivra::testing
