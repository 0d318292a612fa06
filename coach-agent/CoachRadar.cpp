#include "coach-agent/CoachRadar.h"

namespace qivra {

namespace {

struct AreaNames {
    std::string_view raw;
    std::string_view name;
};

constexpr std::array<AreaNames, 9> areaNames{{{"shortcuts", "Shortcuts"},
                                              {"menus", "Menus"},
                                              {"palettes", "Palettes"},
                                              {"coach", "AI Coach"},
                                              {"speech", "Speech"},
                                              {"canvas", "AI Canvas"},
                                              {"teach", "Teach"},
                                              {"security", "Security"},
                                              {"log", "Activity Log"}}};

}  // namespace

std::string_view rawValue(CoachRadarDestination destination) {
    return areaNames[static_cast<std::size_t>(destination)].raw;
}

std::string_view areaName(CoachRadarDestination destination) {
    return areaNames[static_cast<std::size_t>(destination)].name;
}

std::optional<CoachRadarDestination> coachRadarDestination(std::string_view raw) {
    for (const auto destination : allCoachRadarDestinations)
        if (rawValue(destination) == raw) return destination;
    return std::nullopt;
}

std::optional<CoachRadarNotice> CoachRadarPlanner::notice(CoachRadarDestination destination,
                                                          const CoachRadarContext& context) {
    using D = CoachRadarDestination;
    switch (destination) {
        case D::coach:
        case D::canvas:
        case D::log:
            return std::nullopt;
        case D::shortcuts:
            if (context.shortcutsCount != 0) return std::nullopt;
            return CoachRadarNotice{
                destination,
                "This is where Qivra starts",
                "Shortcuts are the core of Qivra. Each shortcut combines a trigger with one or "
                "more "
                "actions.",
                "There is nothing here yet, which makes this the perfect moment for the guide to "
                "help "
                "you build your first working shortcut.",
                "Guide me through creating my first shortcut in Qivra",
                "Your First Shortcut",
                {"Create one shortcut and give it a plain-English name.",
                 "Add the action you want the shortcut to perform.",
                 "Attach a launcher such as a hotkey, application event, or date trigger.",
                 "Save & Activate so the shortcut becomes live."}};
        case D::menus: {
            const bool few = context.menusCount < 2;
            return CoachRadarNotice{
                destination,
                few ? "Menus are unexplored territory" : "Menus organize your automation",
                "Menus turn shortcuts into browsable command surfaces. They are useful when "
                "hotkeys "
                "are hard to remember or when you want commands grouped by task.",
                few ? "You have not built out menu workflows yet. The guide can show when menus "
                      "beat "
                      "hotkeys."
                    : "This area is powerful but less obvious than shortcuts. The guide can "
                      "explain "
                      "how to structure your menus cleanly.",
                "Explain how Qivra menus work and when I should use one",
                "Menus In Qivra",
                {"Create or select a menu.", "Add menu items that point at shortcuts or actions.",
                 "Attach launchers or contexts if the menu should appear conditionally.",
                 "Use menus when you want discoverability instead of memorizing keys."}};
        }
        case D::palettes:
            return CoachRadarNotice{
                destination,
                context.palettesCount == 0 ? "Palettes are a different style of control"
                                           : "Palettes are your floating toolboxes",
                "Palettes give you a visual command launcher. They work well for repetitive work "
                "where a small on-screen control beats a keyboard shortcut.",
                "If this area feels unfamiliar, the guide can help you decide whether a palette or "
                "a "
                "menu fits the job better.",
                "Explain how Qivra palettes work and when I should use one instead of a menu",
                "Palettes In Qivra",
                {"Create a palette for a focused task or app.",
                 "Add a small set of high-frequency commands.",
                 "Keep palette labels obvious so the user can act without remembering hotkeys.",
                 "Use palettes when visibility matters more than speed alone."}};
        case D::speech:
            return CoachRadarNotice{
                destination,
                "Speech needs a guide the first time",
                "Speech connects voice recognition, dictation, and wake-word behavior. It is "
                "useful, "
                "but it depends on permissions and good expectations.",
                "The guide can explain what speech can do now, what permissions it needs, and how "
                "to "
                "test it without guessing.",
                "Explain how Qivra speech and wake words work and what I should set up first",
                "Speech Setup",
                {"Confirm microphone and speech permissions.",
                 "Test plain listening before enabling wake-word behavior.",
                 "Use short, clear commands first.",
                 "Treat speech as a guide layer first, then as an automation trigger."}};
        case D::teach:
            return CoachRadarNotice{
                destination,
                "Show Qivra what to automate",
                "Teach by Demonstration lets you record a task and have AI turn it into a Qivra "
                "shortcut. No manual configuration needed.",
                "The guide can explain how to record a task and what kinds of workflows work best "
                "with Teach.",
                "Explain how Teach by Demonstration works in Qivra and what I should try first",
                "Teach by Demonstration",
                {"Click Start Recording.",
                 "Switch to another app and perform the task you want to automate.",
                 "Come back to Qivra and click Stop Recording.",
                 "Click Analyze & Suggest Shortcut to let AI create a shortcut from your "
                 "actions."}};
        case D::security:
            return CoachRadarNotice{
                destination,
                "Permissions decide how much Qivra can really do",
                "Security is where Qivra becomes trustworthy and functional. Accessibility, "
                "microphone, and screen-related permissions directly affect what the app and the "
                "coach can demonstrate.",
                "The guide can walk through each permission in plain language and explain which "
                "features depend on it.",
                "What permissions does Qivra need, why do they matter, and what should I enable "
                "first?",
                "Permissions Checklist",
                {"Start with Accessibility if you want UI automation.",
                 "Add microphone and speech when voice is part of the workflow.",
                 "Use permissions intentionally so the user knows what each one unlocks.",
                 "Re-check this area when something works in theory but not in practice."}};
    }
    return std::nullopt;
}

}  // namespace qivra
