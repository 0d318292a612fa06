// What a screen reader gets from a masked Qt Quick field: its name, and
// never the text it hides.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include "platform/quick/MaskedFieldAccessibility.h"
#include "tests/editor/QmlWindows.h"

namespace qivra::platform {
namespace {

const QString secret = QStringLiteral("sk-sentinel-4711");
const QString bullets = QString(secret.size(), QChar(0x25CF));

class MaskedFieldAccessibilityTest : public ::testing::Test {
protected:
    MaskedFieldAccessibilityTest() {
        testing::ensureGuiApplication();
        installMaskedFieldAccessibility();
        window = qml.load(QStringLiteral("MaskedFields.qml"));
    }
    QAccessibleInterface* field(const char* name) {
        QQuickItem* item = testing::QmlWindows::findItem(window->contentItem(), name);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    testing::QmlWindows qml;
    QQuickWindow* window = nullptr;
};

TEST_F(MaskedFieldAccessibilityTest, AMaskedFieldIsNamedAndReadsNoSecret) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    struct Case {
        const char* field;
        QString name;
        QString reads;
    };
    for (const auto& [item, name, reads] : {
             Case{"passwordField", "Password field", bullets},
             Case{"echoOnEditField", "Echo on edit field", bullets},
             Case{"noEchoField", "No echo field", QString()},
             Case{"passwordInput", "Password input", bullets},
         }) {
        SCOPED_TRACE(item);
        QAccessibleInterface* accessible = field(item);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_TRUE(accessible->state().passwordEdit);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_EQ(accessible->text(QAccessible::Value), reads);
        EXPECT_FALSE(accessible->text(QAccessible::Description).contains(secret));
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), reads);
        // The window reaches the field as its descendant.
        QAccessibleInterface* above = accessible->parent();
        while (above && above->object() != window)
            above = above->parent();
        EXPECT_NE(above, nullptr);
    }
}

// A field that masks nothing keeps Qt's reading of what it shows.
TEST_F(MaskedFieldAccessibilityTest, AnUnmaskedFieldReadsWhatItShows) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    QAccessibleInterface* shown = field("shownField");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Value), secret);

    // A field that may be masked reads what it shows, and nothing more once
    // masked; a masked field unmasked reads what it shows.
    for (const char* name : {"revealedField", "passwordField"}) {
        SCOPED_TRACE(name);
        QQuickItem* item = testing::QmlWindows::findItem(window->contentItem(), name);
        QAccessibleInterface* accessible = field(name);
        ASSERT_NE(accessible, nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        for (const auto& [echo, reads] : {std::pair{0, secret}, std::pair{2, bullets}}) {
            item->setProperty("echoMode", echo);
            EXPECT_EQ(accessible->state().passwordEdit, echo != 0);
            EXPECT_EQ(accessible->text(QAccessible::Value), reads);
            EXPECT_EQ(text->text(0, text->characterCount()), reads);
        }
    }
}

}  // namespace
}  // namespace qivra::platform
