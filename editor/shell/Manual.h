#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The sections help entries open: the anchors of the manual's chapters.
namespace ManualSection {
inline constexpr std::string_view installation = "2-installation--setup";
inline constexpr std::string_view permissions = "4-permissions--security";
inline constexpr std::string_view shortcuts = "5-shortcuts--commands";
inline constexpr std::string_view launchers = "6-launchers";
inline constexpr std::string_view contexts = "7-contexts";
inline constexpr std::string_view actions = "8-actions-reference";
inline constexpr std::string_view menus = "9-menus";
inline constexpr std::string_view palettes = "12-floating-palettes";
inline constexpr std::string_view mcp = "14-mcp-server--ai-agents";
inline constexpr std::string_view preferences = "15-preferences--settings";
inline constexpr std::string_view aiCoach = "16-ai-coach";
inline constexpr std::string_view troubleshooting = "18-troubleshooting";
inline constexpr std::string_view speech = "19-speech--voice-control";
}  // namespace ManualSection

// The manual installed with the program, one HTML page whose chapters carry
// the anchors above. It opens in the user's browser, or in the product's own
// window when no application takes it. Main thread.
class Manual {
public:
    // Shows the page at `address` in the product's own window.
    using ShowInWindow = std::function<void(const std::string& address)>;

    // `page`: the installed manual.html; its anchors are read once, here.
    Manual(platform::Workspace& workspace, std::filesystem::path page, ShowInWindow showInWindow);

    // The page's file:// address at `section`; at its start when the page has
    // no such section (or none is asked for).
    std::string address(std::string_view section = {}) const;
    void open(std::string_view section = {}) const;

private:
    platform::Workspace& workspace_;
    std::filesystem::path page_;
    ShowInWindow showInWindow_;
    std::set<std::string, std::less<>> sections_;
};

}  // namespace qivra::editor
