#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <X11/keysym.h>
#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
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
        app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), store,
                                    "qvOpenEditorAtLaunch=true\n",
                                    {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    }
    // Clicks the element named `name` once it shows enabled and stays in
    // place (with `button`, 3 for the right one), as a user waits for a
    // greyed button. The click is not waited on: a caller waits for what it
    // brings (the next control, a focus, a saved file).
    void click(const std::string& name, std::optional<AtspiRole> role = std::nullopt,
               unsigned button = 1) {
        ASSERT_TRUE(eventually(
            [&] {
                return screenReader.hasState(app->process().pid(), name, role, ATSPI_STATE_ENABLED);
            },
            20))
            << "no \"" << name << "\" enabled on the accessibility bus";
        ASSERT_TRUE(person.click(app->process().pid(), name, role, button));
    }
    // Clicks the text field named `name`, types `text` once the field has the
    // keys, and waits until it reads `text`.
    void typeInto(const std::string& name, const std::string& text) {
        ASSERT_TRUE(person.typeInto(app->process().pid(), name, text, text));
    }
    // Waits until the element named `name` (of `role`) has the keys.
    bool focused(const std::string& name, std::optional<AtspiRole> role) {
        return eventually([&] {
            return screenReader.hasState(app->process().pid(), name, role, ATSPI_STATE_FOCUSED);
        });
    }
    // Clicks "Save & Activate" and waits until the engine has started again
    // on what the editor holds, as the activity log says: a hotkey pressed
    // while it restarts finds no grab.
    void saveAndActivate() {
        const int starts = app->timesLogged("Started");
        click("Save & Activate", ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(eventually([&] { return app->timesLogged("Started") > starts; }, 20))
            << app->activityLog();
    }
    // Clicks the hotkey recorder's "Record" and waits until it listens.
    void record() {
        click("Record", ATSPI_ROLE_PUSH_BUTTON);
        ASSERT_TRUE(eventually([&] { return recorderText() == "Hotkey: Press keys..."; }))
            << recorderText();
    }
    // What the user sees now, for a look.
    static void look(const std::string& name) {
        QtTestApp<QGuiApplication> qt;
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((inBuildTree(QIVRA_TEST_OUTPUT) / name).string() + ".png"));
    }
    // The recorder's field as the screen reader reads it.
    std::string recorderText() {
        return screenReader.nameStartingWith(app->process().pid(), "Hotkey: ").value_or("");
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
    FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    AccessibleUser person;
    AtspiButtons& screenReader = person.screenReader;
    XTestKeys& user = person.keys;
    std::unique_ptr<QivraPro> app;
};

}  // namespace qivra::testing
