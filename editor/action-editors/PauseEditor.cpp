#include "editor/action-editors/PauseEditor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "plugins/input-text-scripts/PausePlugin.h"

namespace qivra::editor::PauseEditor {

namespace {

using plugins::PausePlugin;

struct Row {
    std::int64_t code;
    const char* label;
};

// Menu order; code -1 is a divider.
constexpr std::array<Row, 16> menu{{
    {1, "Pause for Duration"},
    {-1, nullptr},
    {2, "Wait Until App Launches"},
    {3, "Wait Until Any App Launches"},
    {4, "Wait Until App Quits"},
    {5, "Wait Until Front App Quits"},
    {6, "Wait Until App Becomes Front"},
    {7, "Wait Until Front App Changes"},
    {8, "Wait Until App Goes to Background"},
    {-1, nullptr},
    {9, "Wait Until Front Window Appears"},
    {10, "Wait Until Window Title Equals\u2026"},
    {11, "Wait Until Window Title Contains\u2026"},
    {12, "Wait Until Window Title Starts With\u2026"},
    {13, "Wait Until Window Title Ends With\u2026"},
    {14, "Wait Until Window Title Changes"},
}};

}  // namespace

bool needsApplication(std::int64_t code) {
    return code == 2 || code == 4 || code == 6 || code == 8;
}

std::string numberText(const ActionData& data, const std::string& key, double fallback) {
    const auto found = data.find(key);
    const double value =
        PausePlugin::number(found == data.end() ? nullptr : &found->second).value_or(fallback);
    // Whole numbers a signed 64-bit integer holds show without a fraction.
    if (std::trunc(value) == value && value >= -9.2e18 && value <= 9.2e18)
        return std::to_string(static_cast<std::int64_t>(value));
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.begin(), text.end(), value).ptr;
    return std::string(text.begin(), end);
}

ActionData setNumber(ActionData data, const std::string& key, const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    std::string number = first == std::string::npos
                             ? std::string()
                             : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(value))
        value = 0;
    data[key] = value;
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        const auto code = PausePlugin::resolvedActionType(data);
        if (code < 1 || code > 14) return forms::withActionType(data, code);
        auto map = forms::withCommand(data, code, PausePlugin::subAction(code));
        if (code == 1 && !forms::present(data, "duration"))
            map["duration"] = PausePlugin::duration(data);
        return map;
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::tableOptions(menu);
        const auto code = PausePlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code).value_or("");
        if (code == 1) {
            view.rows = {"duration", "random"};
            if (readBool(data, "random", false)) view.rows.emplace_back("maxDuration");
        }
        if (needsApplication(code)) view.rows.emplace_back("appName");
        if (code >= 10 && code <= 13) {
            view.rows.emplace_back("windowTitle");
            view.rows.emplace_back("ignoreCase");
        }
        if (code >= 2) {
            view.rows.emplace_back("invertCondition");
            view.rows.emplace_back("timeout");
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, PausePlugin::subAction(code));
    };
    return rules;
}

}  // namespace qivra::editor::PauseEditor
