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

// By code. The default roles are AT-SPI's names, as a screen reader says them.
constexpr std::array<CommandRow, 8> commands{{
    {{"press", "pressButton", "button"}, "push button"},
    {{"setText", "text", "textField", "setTextField"}, "text"},
    {{"toggle", "checkbox", "check"}, "check box"},
    {{"radio", "radioButton", "selectRadio"}, "radio button"},
    {{"slider", "setSlider"}, "slider"},
    {{"click", "clickElement"}, "push button"},
    {{"read", "readValue"}, ""},
    {{"wait", "waitForElement"}, "text"},
}};

// Lower-cased, spaces dropped: AT-SPI's role names, short words, and the
// element roles earlier versions stored.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> roleAliases{{
    {"", ""},
    {"any", ""},
    {"button", "AXButton"},
    {"pushbutton", "AXButton"},
    {"axbutton", "AXButton"},
    {"text", "AXTextField"},
    {"entry", "AXTextField"},
    {"textfield", "AXTextField"},
    {"axtextfield", "AXTextField"},
    {"textarea", "AXTextArea"},
    {"axtextarea", "AXTextArea"},
    {"check", "AXCheckBox"},
    {"checkbox", "AXCheckBox"},
    {"togglebutton", "AXCheckBox"},
    {"axcheckbox", "AXCheckBox"},
    {"radio", "AXRadioButton"},
    {"radiobutton", "AXRadioButton"},
    {"axradiobutton", "AXRadioButton"},
    {"combobox", "AXComboBox"},
    {"slider", "AXSlider"},
    {"axslider", "AXSlider"},
    {"label", "AXStaticText"},
    {"link", "AXLink"},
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
    std::string key = platform::lowercased(platform::trimmedWhitespace(role));
    std::erase(key, ' ');
    for (const auto& [alias, normal] : roleAliases)
        if (alias == key) return std::string(normal);
    return std::string(role);
}

}  // namespace qivra::plugins
