#include <array>
#include <utility>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

struct CommandRow {
    std::array<std::string_view, 4> names;
    const char* defaultRole;
};

// By code.
constexpr std::array<CommandRow, 8> commands{{
    {{"press", "pressButton", "button"}, "AXButton"},
    {{"setText", "text", "textField", "setTextField"}, "AXTextField"},
    {{"toggle", "checkbox", "check"}, "AXCheckBox"},
    {{"radio", "radioButton", "selectRadio"}, "AXRadioButton"},
    {{"slider", "setSlider"}, "AXSlider"},
    {{"click", "clickElement"}, "AXButton"},
    {{"read", "readValue"}, ""},
    {{"wait", "waitForElement"}, "AXTextField"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 17> roleAliases{{
    {"", ""},
    {"any", ""},
    {"button", "AXButton"},
    {"axbutton", "AXButton"},
    {"text", "AXTextField"},
    {"textfield", "AXTextField"},
    {"axtextfield", "AXTextField"},
    {"textarea", "AXTextArea"},
    {"axtextarea", "AXTextArea"},
    {"check", "AXCheckBox"},
    {"checkbox", "AXCheckBox"},
    {"axcheckbox", "AXCheckBox"},
    {"radio", "AXRadioButton"},
    {"radiobutton", "AXRadioButton"},
    {"axradiobutton", "AXRadioButton"},
    {"slider", "AXSlider"},
    {"axslider", "AXSlider"},
}};

}  // namespace

std::int64_t InterfacePlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction"))
        for (std::size_t code = 0; code < commands.size(); ++code)
            for (const auto candidate : commands[code].names)
                if (!candidate.empty() && candidate == *name)
                    return static_cast<std::int64_t>(code);
    return firstInteger(data, {"actionType", "Action"}).value_or(0);
}

std::string InterfacePlugin::defaultRole(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(commands.size())) return {};
    return commands[static_cast<std::size_t>(code)].defaultRole;
}

std::string InterfacePlugin::normalizedRole(std::string_view role) {
    const std::string key = platform::lowercased(platform::trimmedWhitespace(role));
    for (const auto& [alias, normal] : roleAliases)
        if (alias == key) return std::string(normal);
    return std::string(role);
}

}  // namespace qivra::plugins
