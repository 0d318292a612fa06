#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra {

// The editor's areas, in their listing order.
enum class CoachRadarDestination {
    shortcuts,
    menus,
    palettes,
    coach,
    speech,
    canvas,
    teach,
    security,
    log
};

inline constexpr std::array<CoachRadarDestination, 9> allCoachRadarDestinations{
    CoachRadarDestination::shortcuts, CoachRadarDestination::menus,
    CoachRadarDestination::palettes,  CoachRadarDestination::coach,
    CoachRadarDestination::speech,    CoachRadarDestination::canvas,
    CoachRadarDestination::teach,     CoachRadarDestination::security,
    CoachRadarDestination::log};

// The raw text ("shortcuts"); an exact, case-sensitive name reads back.
std::string_view rawValue(CoachRadarDestination destination);
std::optional<CoachRadarDestination> coachRadarDestination(std::string_view raw);
// The area's name as the user sees it ("AI Canvas").
std::string_view areaName(CoachRadarDestination destination);

struct CoachRadarContext {
    int shortcutsCount = 0;
    int menusCount = 0;
    int palettesCount = 0;
    int contextsCount = 0;
    int launchersCount = 0;
    bool engineRunning = false;
    bool operator==(const CoachRadarContext&) const = default;
};

struct CoachRadarNotice {
    CoachRadarDestination destination;
    std::string title;
    std::string message;
    std::string prompt;
    std::string coachPrompt;
    std::string posterTitle;
    std::vector<std::string> posterSteps;
    bool operator==(const CoachRadarNotice&) const = default;
};

// Whether an editor area warrants a banner offering the coach's help, and
// its texts. Pure.
struct CoachRadarPlanner {
    static std::optional<CoachRadarNotice> notice(CoachRadarDestination destination,
                                                  const CoachRadarContext& context);
};

}  // namespace qivra
