#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowActivation.h"
#include "tests/support/XTestKeys.h"

namespace qivra::testing {

// The visible window named exactly `title`, or "".
inline std::string visibleWindowNamed(const std::string& title) {
    std::string id =
        commandOutput("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    return id.substr(0, id.find('\n'));
}

// The window's place and size as xdotool reads them: X, Y, WIDTH, HEIGHT.
inline std::map<std::string, int> windowGeometry(const std::string& window) {
    std::istringstream lines(commandOutput("xdotool getwindowgeometry --shell " + window));
    std::map<std::string, int> at;
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            at[line.substr(0, equals)] = std::atoi(line.substr(equals + 1).c_str());
    return at;
}

// A user on an X11 desktop with the text field, qivra-pro showing its
// editor at launch, and a screen reader's view of it: every control is
// found by its accessible name and used with XTEST clicks and keys only.
class EditorDesktopFixture : public ::testing::Test {
protected:
    void startWith(const DataStore& store) {
        app = desktop.startQivraPro(QIVRA_PRO, store, "qvOpenEditorAtLaunch=true\n",
                                    {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    }
    // Clicks the element named `name` once it shows (with `button`, 3 for
    // the right one).
    void click(const std::string& name, std::optional<AtspiRole> role = std::nullopt,
               unsigned button = 1) {
        const auto point = screenReader.settledCentreOf(app->process().pid(), name, role);
        ASSERT_TRUE(point) << "no \"" << name << "\" settled on the accessibility bus";
        user.click(point->x, point->y, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // What the user sees now, for a look.
    static void look(const std::string& name) {
        QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString(std::string(QIVRA_TEST_OUTPUT "/") + name + ".png"));
    }
    // The recorder's field as the screen reader reads it.
    std::string recorderText() {
        return screenReader.nameStartingWith(app->process().pid(), "Hotkey: ").value_or("");
    }
    // Letters, digits, spaces and hyphens, as a user types them.
    void typeWord(const std::string& word) {
        for (char c : word) {
            if (c >= 'A' && c <= 'Z')
                user.chord({XK_Shift_L, static_cast<KeySym>(XK_a + (c - 'A'))});
            else if (c >= '0' && c <= '9')
                user.chord({static_cast<KeySym>(XK_0 + (c - '0'))});
            else if (c == ' ')
                user.chord({XK_space});
            else if (c == '-')
                user.chord({XK_minus});
            else
                user.chord({static_cast<KeySym>(XK_a + (c - 'a'))});
        }
    }
    void focusField() {
        ASSERT_TRUE(activateWindow("--pid " + std::to_string(desktop.fieldPid())));
    }
    DataStore stored() const {
        return DataStore::decodeDocument(
            platform::readWholeFile(QivraPro::dataFolder(home.path()) / "DataStore.json")
                .value_or("{}"));
    }
    // Waits up to 20 s for the saved document to satisfy `saved`, leaving the
    // last one read in `store`.
    bool savedAs(DataStore& store, const std::function<bool(const DataStore&)>& saved) const {
        return eventually(
            [&] {
                store = stored();
                return saved(store);
            },
            20);
    }

    TempFolder home;
    AccessibilityBus bus;
    FieldDesktop desktop{home.path(), QIVRA_TEST_TEXTFIELD};
    AtspiButtons screenReader;
    XTestKeys user;
    std::unique_ptr<QivraPro> app;
};

}  // namespace qivra::testing
