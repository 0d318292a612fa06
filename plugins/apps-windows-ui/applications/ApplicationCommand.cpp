#include "plugins/apps-windows-ui/applications/ApplicationCommand.h"

namespace qivra::plugins {

const std::array<ApplicationCommandInfo, 22>& allApplicationCommands() {
    using C = ApplicationCommand;
    static const std::array<ApplicationCommandInfo, 22> commands{{
        {C::launch, "Launch Application", true, false, false},
        {C::runningMenu, "Menu of Running Applications", false, false, false},
        {C::recentMenu, "Menu of Recent Applications", false, false, false},
        {C::switchNext, "Switch to Next Application", false, false, false},
        {C::switchPrevious, "Switch to Previous Application", false, false, false},
        {C::switchTo, "Switch to Application\u2026", false, true, false},
        {C::showFront, "Show Front Application", false, false, true},
        {C::showBackground, "Show Background Applications", false, false, false},
        {C::showAll, "Show All Applications", false, false, false},
        {C::showOne, "Show Application\u2026", false, true, false},
        {C::hideFront, "Hide Front Application", false, false, true},
        {C::hideBackground, "Hide Background Applications", false, false, false},
        {C::hideOne, "Hide Application\u2026", false, true, false},
        {C::quitFront, "Quit Front Application", false, false, true},
        {C::quitBackground, "Quit Background Applications", false, false, false},
        {C::quitOne, "Quit Application\u2026", false, true, false},
        {C::relaunchFront, "Relaunch Front Application", false, false, true},
        {C::relaunchBackground, "Relaunch Background Applications", false, false, false},
        {C::relaunchOne, "Relaunch Application\u2026", false, true, false},
        {C::saveFront, "Save Front Application", false, false, true},
        {C::switchToSaved, "Switch to Saved Application", false, false, false},
        {C::switchToPreviousFront, "Switch to Previous Front", false, false, false},
    }};
    return commands;
}

const ApplicationCommandInfo& info(ApplicationCommand command) {
    return allApplicationCommands()[static_cast<std::size_t>(command) - 1];
}

std::optional<ApplicationCommand> applicationCommand(std::int64_t code) {
    if (code < 1 || code > 22) return std::nullopt;
    return static_cast<ApplicationCommand>(code);
}

}  // namespace qivra::plugins
