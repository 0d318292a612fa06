#include "editor/shell/HelpTargets.h"

#include <array>

namespace qivra::editor {

namespace {

HelpTarget area(std::string name, std::string title, std::string summary, std::string first,
                std::string second, std::string prompt) {
    return {"area." + std::move(name),
            std::move(title),
            std::move(summary),
            {std::move(first), std::move(second)},
            std::move(prompt)};
}

}  // namespace

const HelpTarget& workspaceHelpTarget(MainTab tab) {
    static const std::array<HelpTarget, 3> targets{
        area("shortcuts", "Shortcuts Workspace",
             "This is where you build and edit Qivra shortcuts.",
             "A shortcut combines one or more actions with one or more launchers.",
             "Use this area when you want Qivra to do something in response to a trigger.",
             "Explain how Qivra shortcuts work and what I should do first"),
        area("menus", "Menus Workspace",
             "This is where you create browsable menus that expose shortcuts or actions.",
             "Menus are useful when discoverability matters more than memorizing hotkeys.",
             "Use this area to group commands into visible structures.",
             "Explain how Qivra menus work and when I should use one"),
        area("palettes", "Palettes Workspace",
             "This is where you create floating visual toolboxes for frequent commands.",
             "Palettes are useful when a visual launcher is easier than a menu or hotkey.",
             "Use palettes for repetitive work where you want visible, clickable controls.",
             "Explain how Qivra palettes work and when I should use one instead of a menu"),
    };
    return targets.at(static_cast<std::size_t>(tab));
}

const HelpTarget& auxHelpTarget(AuxSection section) {
    static const std::array<HelpTarget, 7> targets{
        area("log", "Activity Log", "This area shows what Qivra ran and where things failed.",
             "Use the log to confirm whether a shortcut actually fired.",
             "Use it to inspect failures, timing issues, and missing permissions.",
             "Explain how to read the Qivra activity log"),
        area("coach", "AI Coach", "This is the embedded duvodudi rudure for Qivra.",
             "Ask plain-language questions about the current screen, workflows, or "
             "troubleshooting.",
             "The coach can explain features, recommend setups, and sometimes perform "
             "deterministic product actions.",
             "Explain what the embedded Qivra coach can do"),
        area("speech", "Speech Area",
             "This area controls voice recognition, dictation, and wake-word behavior.",
             "Speech depends on permissions and clear testing.",
             "Use this area when you want voice to guide, trigger, or fill text.",
             "Explain how Qivra speech works and what I should configure first"),
        area("teach", "Teach by Demonstration",
             "Record yourself performing a task and let AI create a Qivra shortcut from it.",
             "Click Start Recording, switch to an app, perform the task, then come back and "
             "stop.",
             "AI analyzes your clicks, keystrokes, and app switches to suggest the right action "
             "plugins.",
             "Explain how Teach by Demonstration works in Qivra"),
        area("skills", "Skills", "Install curated automation packages or create your own.",
             "A skill is a package of shortcuts with the commands, launchers and contexts they "
             "use.",
             "Installed skills can be removed again; your own shortcuts can be exported as a "
             "skill.",
             "Explain what Qivra skills are and how to install or create one"),
        area("canvas", "AI Canvas", "Canvas is the guide's poster board and whiteboard.",
             "Use Canvas for posters, checklists, visual routes, and progress updates.",
             "This area is useful when the guide needs to show more than plain text.",
             "Explain how AI Canvas can teach Qivra workflows"),
        area("security", "Security Area",
             "This area controls permissions that affect what Qivra and the coach can do.",
             "Accessibility is the key permission for UI automation.",
             "Use this area to understand what each permission unlocks.",
             "Explain Qivra permissions and why they matter"),
    };
    return targets.at(static_cast<std::size_t>(section));
}

const HelpTarget& saveAndActivateHelpTarget() {
    static const HelpTarget target{
        "control.save-and-activate",
        "Save & Activate",
        "This writes your current changes and reloads the engine so they become live.",
        {"Use this after changing shortcuts, launchers, menus, or palettes.",
         "If something looks correct in the editor but does not work yet, this is usually the "
         "next step."},
        "Explain what Save & Activate does in Qivra"};
    return target;
}

const HelpTarget& hotkeyRecorderHelpTarget() {
    static const HelpTarget target{
        "hotkey.recorder.primary",
        "Hotkey Recorder",
        "This control listens for the keys you press and turns them into a keyboard trigger.",
        {"Click Record, then press the combination you want.",
         "Hold Ctrl, Super, Alt or Shift while pressing the key."},
        "Explain how the hotkey recorder works in Qivra"};
    return target;
}

const HelpTarget& launchersSectionHelpTarget() {
    static const HelpTarget target{
        "shortcut.launchers.section",
        "Launchers",
        "Launchers decide what starts this shortcut.",
        {"A shortcut can have several launchers: a hotkey, a date, an application or a USB "
         "device.",
         "A shortcut without launchers runs only from menus, palettes or links."},
        "Explain Qivra launchers and which one I should add"};
    return target;
}

const HelpTarget& addLauncherHelpTarget() {
    static const HelpTarget target{"shortcut.launchers.add",
                                   "Add Launcher",
                                   "Adds a hotkey, date, application or USB launcher.",
                                   {"Choose Hotkey… to start the shortcut from a key combination."},
                                   "Explain how to add a hotkey launcher in Qivra"};
    return target;
}

}  // namespace qivra::editor
