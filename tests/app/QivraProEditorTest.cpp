#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/Openbox.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrayDesktop.h"

namespace qivra {
namespace {

using testing::commandOutput;

struct ListedWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
};

// The windows the window manager lists (wmctrl -l -G).
std::vector<ListedWindow> listedWindows() {
    std::vector<ListedWindow> windows;
    std::istringstream lines(commandOutput("wmctrl -l -G"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, desktop, host;
        ListedWindow window;
        fields >> id >> desktop >> window.x >> window.y >> window.width >> window.height >> host;
        std::getline(fields >> std::ws, window.title);
        window.id = std::stoul(id, nullptr, 16);
        windows.push_back(window);
    }
    return windows;
}

std::vector<unsigned long> editorWindows() {
    std::vector<unsigned long> ids;
    for (const auto& window : listedWindows())
        if (window.title == "Qivra Pro - Editor") ids.push_back(window.id);
    return ids;
}

unsigned long activeWindow() {
    const std::string root = commandOutput("xprop -root _NET_ACTIVE_WINDOW");
    const auto hash = root.find("# ");
    return hash == std::string::npos ? 0 : std::stoul(root.substr(hash + 2), nullptr, 16);
}

// A user opens the editor from the tray (trayer holds the icon), then asks
// for it again from a terminal: one window, brought forward.
TEST(QivraProEditor, TheTrayOpensOneEditorWindowAndOpenEditorRaisesIt) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    const testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    testing::ChildProcess trayer({"trayer", "--edge", "bottom", "--align", "left", "--widthtype",
                                  "request", "--height", "24", "--SetDockType", "true"});
    const auto panel = [] {
        for (const auto& window : listedWindows())
            if (window.title == "panel") return std::optional<ListedWindow>(window);
        return std::optional<ListedWindow>();
    };
    // Each wait on openbox wakes it (see Openbox::wake).
    using testing::Openbox;
    ASSERT_TRUE(testing::eventually(Openbox::woken([&] { return panel().has_value(); })))
        << commandOutput("wmctrl -l -G; ps aux | grep [t]rayer");
    const auto errors = home.path() / "errors.txt";
    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(), {}, errors);
    ASSERT_TRUE(testing::eventually([&] { return panel()->width >= 16; })) << "no tray icon";
    // The bolt shows before the engine is made, with a menu that says so:
    // wait until start-up is over, when the program names its platform.
    ASSERT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(errors).value_or("").find("(linux platform)") !=
               std::string::npos;
    })) << "not started";
    EXPECT_TRUE(editorWindows().empty()) << "no window by itself";

    // The icon's menu: the default main menu ends with "Open Editor...",
    // "Open Manual...", "Preferences..." and "Quit Qivra Pro". Once it shows,
    // it holds the pointer and the keyboard, so what comes next reaches it in
    // order: the pointer leaves it, so Up starts from the end.
    const auto tray = *panel();
    ASSERT_EQ(testing::openMenus("qivra-pro"), 0);
    commandOutput("xdotool mousemove --sync " + std::to_string(tray.x + tray.height / 2) + " " +
                  std::to_string(tray.y + tray.height / 2) + " click 1");
    ASSERT_TRUE(testing::eventually([] { return testing::openMenus("qivra-pro") == 1; }));
    commandOutput("xdotool mousemove --sync 900 100 key Up Up Up Up Return");
    std::vector<unsigned long> editors;
    ASSERT_TRUE(testing::eventually(Openbox::woken([&] {
        editors = editorWindows();
        return editors.size() == 1;
    }))) << commandOutput("wmctrl -l");

    commandOutput("xdotool windowminimize " + std::to_string(editors[0]));
    ASSERT_TRUE(testing::eventually(Openbox::woken([&] { return activeWindow() != editors[0]; })));
    const std::string environment = "XDG_DATA_HOME='" + (home / "data").string() + "' ";
    commandOutput(environment + testing::inBuildTree(QIVRA_PRO).string() + " --open-editor");
    EXPECT_TRUE(testing::eventually(Openbox::woken([&] { return activeWindow() == editors[0]; })))
        << commandOutput("wmctrl -l");
    EXPECT_EQ(editorWindows(), editors) << "the same window, not a second one";
    EXPECT_TRUE(app.process().running());
}

// Whether the process maps a graphics driver (Mesa's DRI drivers and the
// LLVM its software renderer brings).
bool mapsGraphicsDriver(pid_t pid) {
    const auto maps =
        platform::readWholeFile("/proc/" + std::to_string(pid) + "/maps").value_or("");
    return maps.find("_dri.so") != std::string::npos || maps.find("libLLVM") != std::string::npos;
}

// Waiting in the tray, qivra-pro has no graphics context; the editor,
// opened, closed and opened again, comes back whole each time.
TEST(QivraProEditor, OpensAgainAfterItWasClosedAndNothingGraphicalWaitsBefore) {
    testing::TempFolder home;
    testing::GnomeKeyring keyring(home.path() / "keyring");
    const testing::Openbox openbox;
    ASSERT_TRUE(openbox.ready());
    const auto errors = home.path() / "errors.txt";
    testing::QivraPro app(testing::inBuildTree(QIVRA_PRO), home.path(), {}, errors);
    ASSERT_TRUE(testing::eventually([&] {
        return platform::readWholeFile(errors).value_or("").find("(linux platform)") !=
               std::string::npos;
    })) << "not started";
    EXPECT_FALSE(mapsGraphicsDriver(app.process().pid())) << "a graphics context before a window";

    const std::string openEditor = "XDG_DATA_HOME='" + (home / "data").string() + "' " +
                                   testing::inBuildTree(QIVRA_PRO).string() + " --open-editor";
    for (int round = 1; round <= 2; ++round) {
        commandOutput(openEditor);
        std::vector<unsigned long> editors;
        ASSERT_TRUE(testing::eventually([&] {
            editors = editorWindows();
            return editors.size() == 1;
        })) << "round "
            << round << ": " << commandOutput("wmctrl -l");
        EXPECT_TRUE(testing::eventually([&] { return activeWindow() == editors[0]; }))
            << "round " << round;
        commandOutput("wmctrl -i -c " + std::to_string(editors[0]));
        ASSERT_TRUE(testing::eventually([] { return editorWindows().empty(); }))
            << "round " << round << ": the editor did not close";
    }
    EXPECT_TRUE(app.process().running());
    EXPECT_EQ(platform::readWholeFile(errors).value_or("").find("could not be made"),
              std::string::npos)
        << platform::readWholeFile(errors).value_or("");
}

}  // namespace
}  // namespace qivra
