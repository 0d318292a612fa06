#include "editor/action-editors/MouseEditor.h"

#include <array>
#include <cmath>

#include "plugins/apps-windows-ui/mouse/MousePlugin.h"

namespace qivra::editor::MouseEditor {

namespace {

struct Type {
    std::int64_t code;
    const char* label;
    const char* shortLabel;
};

// Menu order; code -1 is a divider.
constexpr std::array<Type, 19> types{{
    {0, "Click (Left)", "Click (Left)"},
    {1, "Right-Click", "Right-Click"},
    {2, "Double-Click", "Double-Click"},
    {-1, nullptr, nullptr},
    {5, "Move To Position", "Move to"},
    {6, "Drag To Position", "Drag to"},
    {9, "Move (relative)", "Move (relative)"},
    {10, "Drag (relative)", "Drag (relative)"},
    {-1, nullptr, nullptr},
    {7, "Press Left Button", "Press Left"},
    {8, "Release Left Button", "Release Left"},
    {13, "Press Right Button", "Press Right"},
    {14, "Release Right Button", "Release Right"},
    {-1, nullptr, nullptr},
    {3, "Save Current Position", "Save Position"},
    {4, "Move To Saved Position", "Move to Saved"},
    {-1, nullptr, nullptr},
    {11, "Scroll Up", "Scroll Up"},
    {12, "Scroll Down", "Scroll Down"},
}};

bool positioned(std::int64_t type) {
    return type == 0 || type == 1 || type == 2 || type == 5 || type == 6;
}

}  // namespace

const std::vector<FormOption>& movementTypeOptions() {
    static const std::vector<FormOption> options = forms::tableOptions(types);
    return options;
}

std::string shortLabel(std::int64_t type) {
    for (const auto& entry : types)
        if (entry.code >= 0 && entry.code == type) return entry.shortLabel;
    return "Unknown";
}

std::int64_t wholeNumber(double value) {
    // Casting a value outside the integer range is undefined; such values
    // only come from hand-edited data.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return 0;
    return static_cast<std::int64_t>(value);
}

std::string movementSummary(const MouseMovement& movement) {
    const auto label = shortLabel(movement.moveType);
    const auto x = std::to_string(wholeNumber(movement.x));
    const auto y = std::to_string(wholeNumber(movement.y));
    if (movement.moveType == 9 || movement.moveType == 10) return label + " Δ" + x + "," + y;
    if (positioned(movement.moveType)) {
        // "Move to" and "Drag to" already end in the word.
        const char* to = label.ends_with(" to") ? " " : " to ";
        return label + to + x + "," + y + " (" + movement.origin + ")";
    }
    return label;
}

ActionData withCoordSystem(ActionData data, std::int64_t system) {
    data["coordSystem"] = system;
    data["actionType"] = system;
    data["subAction"] = std::string(system == 2 ? "window" : system == 3 ? "focus" : "screen");
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        std::optional<ActionData> written;
        MouseMovements movements({[&] { return written.value_or(data); },
                                  [&](ActionData value) { written = std::move(value); }});
        movements.normalizeCommand();
        if (written && *written == data) return std::nullopt;
        return written;
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options(
            {{1, "Screen"}, {2, "Window (Accessibility)"}, {3, "Focus (Accessibility)"}});
        const auto system = plugins::MousePlugin::resolvedCoordSystem(data);
        view.picked = forms::pickedOption(view.options, system);
        view.help = system == 2   ? "X and Y are relative to the front window (top-left by "
                                    "default). Requires Accessibility."
                    : system == 3 ? "X and Y are relative to the focused window. Requires "
                                    "Accessibility."
                                  : "X and Y are screen coordinates (top-left of the main "
                                    "display).";
        view.rows = {"movements"};
        return view;
    };
    rules.pick = withCoordSystem;
    return rules;
}

}  // namespace qivra::editor::MouseEditor
