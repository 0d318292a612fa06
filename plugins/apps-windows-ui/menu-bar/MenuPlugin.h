#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/commands/ActionPlugin.h"
#include "models/commands/TypingTargetContext.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/menus/PopupMenuPresenter.h"
#include "platform/time/EventLoop.h"
#include "platform/workspace/Workspace.h"
#include "plugins/apps-windows-ui/applications/FrontApplicationRecord.h"

namespace qivra::plugins {

// "MenuShortcut": clicks an item of another application's menu bar given
// by a path of names or positions ("File > Save…"), or opens the menus down
// to it, or shows a copy of the whole menu bar or of one menu as a pop-up
// menu whose items press the real ones. Menus are read and pressed through
// the accessibility seam ("AXMenuBar", "AXChildren", "AXPress").
//
// Threads: execute() runs on a worker, which reads and presses the menus
// itself (the accessibility seam is never asked on the main thread); the
// workspace's steps hop to the main thread. The waits for the application
// to come forward and for opened menus to fill sleep the worker. A pop-up
// copy is read on the worker and shown on the main thread, the worker
// waiting until it closes; the item chosen there is pressed by the worker.
class MenuPlugin final : public ActionPlugin {
public:
    static constexpr const char* className = "MenuShortcut";
    // Waits, in seconds: for the application to come to the front (checked
    // this often, at most this many times), and after opening a menu.
    static constexpr double activationCheck = 0.05;
    static constexpr int activationChecks = 20;
    static constexpr double afterOpening = 0.15;
    // Levels a pop-up copy reaches below the menu bar, or below one menu.
    static constexpr int fullBarDepth = 4;
    static constexpr int menuDepth = 5;
    // Titles a not-found message lists at most.
    static constexpr std::size_t listedTitles = 12;

    enum class Selection { index, indexReverse, nameFull, nameContains, namePrefix, nameSuffix };
    static std::optional<Selection> selection(std::int64_t raw);

    // One level of a menu path.
    struct PathStep {
        std::string name;
        std::int64_t index = 0;
        Selection selection = Selection::nameFull;

        // "#3", "#-1", or the name.
        std::string label() const;
        bool operator==(const PathStep&) const = default;
    };

    static constexpr const char* noApplication =
        "No application to work on. Click into the target application first, then try again.";
    static constexpr const char* noFrontTarget =
        "This command works on the menu bar of a specific application and cannot be tested "
        "from inside Qivra alone. Click into the application whose menu you want (for example "
        "a text editor), then come back and click Test. Or enter the application in the "
        "Application field.";

    MenuPlugin(platform::EventLoop& loop, platform::Accessibility& accessibility,
               platform::Workspace& workspace, const TypingTargetContext& typingTarget,
               FrontApplicationRecord& record, platform::PopupMenuPresenter* popupMenus);

    std::string_view pluginClass() const override { return className; }
    PluginResult execute(const AnyCodableMap& data, std::stop_token stop) override;
    std::optional<std::string> validate(const AnyCodableMap& data) const override;
    bool requiresAccessibility(const AnyCodableMap&) const override { return true; }

    // --- vocabulary (editor-facing) ---
    // 1 whole-bar copy, 2 one menu's copy, 3 click: a name under "subAction"
    // (exact), else "actionType"/"Action" (0 or none is 3; 1 and 2 are 3
    // with the old separate keys), else 3.
    static std::int64_t resolvedActionType(const AnyCodableMap& data);
    // The path from "menuPath", else "items", else the old separate keys.
    static std::vector<PathStep> pathSteps(const AnyCodableMap& data);
    // The levels of a path text: split at line breaks, else at " > ", else
    // at ">"; each trimmed, empty ones dropped.
    static std::vector<std::string> splitMenuPath(std::string_view text);
    // What is wrong with the command's own settings, or nothing.
    static std::optional<std::string> settingsProblem(const AnyCodableMap& data);
    // Why no target application can be found, or nothing.
    std::optional<std::string> targetApplicationProblem(const AnyCodableMap& data) const;
    // Whether a menu title matches a name the way `selection` compares
    // ("..." as "…", blanks at the ends, case and accents ignored).
    static bool titleMatches(std::string_view title, std::string_view name, Selection selection);

private:
    // The element a path ends at, or the message saying where it failed.
    using Resolved = std::variant<platform::AXElement, std::string>;

    std::optional<platform::RunningApplication> targetApplication(const AnyCodableMap& data) const;
    std::optional<platform::RunningApplication> targetApplication(std::string_view query) const;
    std::optional<platform::RunningApplication> frontTargetApplication() const;
    void bringForward(const platform::RunningApplication& application, const std::stop_token& stop);
    // Worker steps: they wait on the accessibility seam.
    std::string menuTitle(const platform::AXElement& element);
    platform::AXElement submenu(const platform::AXElement& element);
    bool isEnabled(const platform::AXElement& element);
    platform::AXElementList childrenOf(const platform::AXElement& element);
    platform::AXElement pickChild(const PathStep& step, const platform::AXElementList& children);
    // AXPress, else AXPick; whether either was accepted.
    bool press(const platform::AXElement& item);
    // The copy's items down to `depth` levels; choosing one puts its
    // element in `chosen`.
    std::vector<platform::PopupMenuItem> popupItems(const platform::AXElement& element, int depth,
                                                    platform::AXElement& chosen);
    Resolved resolveMenuItem(const std::vector<PathStep>& steps, const platform::AXElement& bar,
                             const std::string& appName, const std::stop_token& stop);
    PluginResult clickMenuItem(const std::vector<PathStep>& steps, const platform::AXElement& bar,
                               const std::string& appName, const std::stop_token& stop);
    PluginResult openMenuPath(const std::vector<PathStep>& steps, const platform::AXElement& bar,
                              const std::string& appName, const std::stop_token& stop);
    PluginResult showPopupCopy(const platform::AXElement& element, bool fullMenuBar,
                               const std::string& appName);
    std::string notFoundMessage(const std::vector<PathStep>& steps, std::size_t failedLevel,
                                const platform::AXElementList& children,
                                const std::string& appName);
    bool pause(double seconds, const std::stop_token& stop);

    platform::EventLoop& loop_;
    platform::Accessibility& ax_;
    platform::Workspace& workspace_;
    const TypingTargetContext& typingTarget_;
    FrontApplicationRecord& record_;
    platform::PopupMenuPresenter* popupMenus_;
};

}  // namespace qivra::plugins
