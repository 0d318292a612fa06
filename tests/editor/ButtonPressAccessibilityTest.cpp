// A screen reader's Press on any Qt Quick Controls button acts as a click.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "platform/quick/ButtonPressAccessibility.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::platform {
namespace {

class ButtonPressAccessibilityTest : public ::testing::Test {
protected:
    ButtonPressAccessibilityTest() {
        testing::ensureGuiApplication();
        installButtonPressAccessibility();
        QAccessible::setActive(true);
        window = qml.load(QStringLiteral("PressableButtons.qml"));
    }
    // Runs the action `name` of the control `control` as the bus would.
    void act(const char* control, const QString& name) {
        QQuickItem* item = testing::QmlWindows::findItem(window->contentItem(), control);
        ASSERT_NE(item, nullptr) << control;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(accessible, nullptr) << control;
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr) << control;
        EXPECT_TRUE(actions->actionNames().contains(name)) << control;
        actions->doAction(name);
        // The click follows once the loop comes back.
        QCoreApplication::processEvents();
    }
    int count(const char* property) const { return window->property(property).toInt(); }
    bool checked(const char* control) const {
        return testing::QmlWindows::findItem(window->contentItem(), control)
            ->property("checked")
            .toBool();
    }

    testing::QmlWindows qml;
    QQuickWindow* window = nullptr;
};

TEST_F(ButtonPressAccessibilityTest, PressClicksEveryKindOfButton) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    const QString press = QAccessibleActionInterface::pressAction();
    struct Case {
        const char* control;
        const char* counter;
    };
    for (const auto& [control, counter] :
         {Case{"button", "buttonClicks"}, Case{"toolButton", "toolClicks"},
          Case{"checkBox", "boxClicks"}, Case{"delegate", "itemsTriggered"}}) {
        SCOPED_TRACE(control);
        act(control, press);
        EXPECT_EQ(count(counter), 1);
        act(control, press);
        EXPECT_EQ(count(counter), 2) << "each press is one click";
    }
    EXPECT_EQ(count("boxToggles"), 2) << "a pressed check box toggles as a clicked one does";
    EXPECT_FALSE(checked("checkBox"));
}

// Toggle on a check box or radio button is a click too: its `toggled`
// handler runs, where a bare flip of `checked` would leave the view model
// behind. A disabled button ignores the press as it ignores a click.
TEST_F(ButtonPressAccessibilityTest, ToggleIsAClickAndADisabledButtonIgnoresBoth) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    act("checkBox", QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(checked("checkBox"));
    EXPECT_EQ(count("boxToggles"), 1);
    EXPECT_EQ(count("boxClicks"), 1);
    act("radioButton", QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(checked("radioButton"));
    EXPECT_EQ(count("radioToggles"), 1);

    QQuickItem* disabled = testing::QmlWindows::findItem(window->contentItem(), "disabledButton");
    ASSERT_NE(disabled, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(disabled);
    ASSERT_NE(accessible, nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(count("disabledClicks"), 0);
}

}  // namespace
}  // namespace qivra::platform
