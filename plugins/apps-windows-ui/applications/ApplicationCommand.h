#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qivra::plugins {

// The 22 application commands; the raw values are the stored command codes.
enum class ApplicationCommand : std::int64_t {
    launch = 1,
    runningMenu,
    recentMenu,
    switchNext,
    switchPrevious,
    switchTo,
    showFront,
    showBackground,
    showAll,
    showOne,
    hideFront,
    hideBackground,
    hideOne,
    quitFront,
    quitBackground,
    quitOne,
    relaunchFront,
    relaunchBackground,
    relaunchOne,
    saveFront,
    switchToSaved,
    switchToPreviousFront,
};

struct ApplicationCommandInfo {
    ApplicationCommand command;
    const char* title;  // the menu title; "…" is one character
    bool needsAppPath;
    bool needsAppName;
    bool targetsFrontApp;
};

// Every command in code order.
const std::array<ApplicationCommandInfo, 22>& allApplicationCommands();
const ApplicationCommandInfo& info(ApplicationCommand command);
// The command of a code, nullopt outside 1 to 22.
std::optional<ApplicationCommand> applicationCommand(std::int64_t code);

}  // namespace qivra::plugins
