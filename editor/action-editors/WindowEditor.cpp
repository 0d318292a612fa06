#include "editor/action-editors/WindowEditor.h"

#include <algorithm>
#include <array>

#include "plugins/apps-windows-ui/windows/WindowPlugin.h"

namespace qivra::editor::WindowEditor {

namespace {

using plugins::WindowPlugin;

struct Row {
    std::int64_t code;
    const char* name;
    const char* label;
    const char* help;
};

// Codes 0 to 24, by code.
constexpr std::array<Row, 25> table{{
    {0, "zoom", "Zoom Window", "Maximizes or restores the front window."},
    {1, "zoomAll", "Zoom All Windows", "Zooms every window of the front app."},
    {2, "minimize", "Minimize Window", "Minimizes the front window."},
    {3, "minimizeAll", "Minimize All Windows", "Minimizes every window of the front app."},
    {4, "showAll", "Show All Windows", "Restores every minimized window of the front app."},
    {5, "toolbar", "Toggle Toolbar", "Shows or hides the toolbar of the front window."},
    {6, "close", "Close Window", "Closes the front window."},
    {7, "closeAll", "Close All Windows", "Closes every window of the front app."},
    {8, "move", "Move Window (absolute)",
     "Moves the front window to a screen corner. X and Y are inset from that corner (0, 0 is "
     "flush)."},
    {9, "moveRelative", "Move Window (relative)", "Moves the front window by a pixel offset."},
    {10, "resize", "Resize Window (absolute pixels)",
     "Resizes the front window to an exact pixel size."},
    {11, "resizeRelative", "Resize Window (relative pixels)",
     "Grows or shrinks the front window by pixels."},
    {12, "resizePercent", "Resize Window (relative percent)",
     "Resizes the front window by a percent of its current size."},
    {13, "next", "Next Window", "Cycles to the next window of the front app."},
    {14, "previous", "Previous Window", "Cycles to the previous window of the front app."},
    {15, "scrollDown", "Scroll Down", "Scrolls the front window down."},
    {16, "scrollUp", "Scroll Up", "Scrolls the front window up."},
    {17, "scrollBottom", "Scroll to Bottom", "Scrolls the front window to the bottom."},
    {18, "scrollTop", "Scroll to Top", "Scrolls the front window to the top."},
    {19, "scrollRight", "Scroll Right", "Scrolls the front window right."},
    {20, "scrollLeft", "Scroll Left", "Scrolls the front window left."},
    {21, "scrollRightEnd", "Scroll to Right End", "Scrolls the front window to the right end."},
    {22, "scrollLeftEnd", "Scroll to Left End", "Scrolls the front window to the left end."},
    {23, "center", "Center Window", "Centers the front window on the screen."},
    {24, "resizeToScreen", "Resize to Screen",
     "Resizes the front window to a percent of the screen."},
}};

// The picker's order; -1 is a divider.
constexpr std::array<std::int64_t, 29> menu{0,  1,  2,  3,  4,  5,  6,  7,  -1, 8,
                                            9,  23, -1, 10, 11, 12, 24, -1, 13, 14,
                                            -1, 15, 16, 17, 18, 19, 20, 21, 22};

const Row* row(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

bool among(std::int64_t code, std::initializer_list<std::int64_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string firstNumberKey(const ActionData& data, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (WindowPlugin::numberValue(data, {key})) return key;
    return *(keys.begin() + 1);
}

}  // namespace

std::optional<std::string> subActionName(std::int64_t code) {
    if (code == WindowPlugin::tileCode) return "tile";
    if (const auto* found = row(code)) return found->name;
    return std::nullopt;
}

std::string commandHelp(std::int64_t code) {
    if (const auto* found = row(code)) return found->help;
    return "Choose the window action.";
}

std::pair<std::string, std::string> screenPercentKeys(const ActionData& data) {
    return {firstNumberKey(data, {"widthPercent", "width", "XValue"}),
            firstNumberKey(data, {"heightPercent", "height", "YValue"})};
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = WindowPlugin::resolvedActionType(data);
        return normalizedCommandKeys(data, WindowPlugin::resolvedActionType, code,
                                     subActionName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        for (const auto code : menu)
            view.options.push_back(code < 0 ? FormOption{code, {}, true}
                                            : FormOption{code, row(code)->label, false});
        const auto code = WindowPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        if (code == 8) view.rows.emplace_back("corner");
        if (among(code, {10, 11, 12, 24})) view.rows.emplace_back("origin");
        if (code == 8 || code == 9) view.rows.emplace_back("position");
        if (code == 10 || code == 11) view.rows.emplace_back("size");
        if (code == 12) view.rows.emplace_back("percent");
        if (code == 24) {
            view.rows.emplace_back("screenPercent");
            const auto [width, height] = screenPercentKeys(data);
            view.fieldKeys = {{"screenWidth", width}, {"screenHeight", height}};
        }
        if (code == 23) view.rows.emplace_back("center");
        if (among(code, {15, 16, 19, 20})) view.rows.emplace_back("scroll");
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withCommand(data, value, subActionName(value));
    };
    return rules;
}

}  // namespace qivra::editor::WindowEditor
