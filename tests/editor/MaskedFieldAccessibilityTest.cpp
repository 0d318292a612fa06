// What a screen reader gets from a masked Qt Quick field: its name, and
// never the text it hides.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
        QAccessible::setActive(true);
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

// An unmasked field reads what it shows; one a binding masks (a "Show key"
// button's field) reads bullets while masked, and what it shows again once
// unmasked.
TEST_F(MaskedFieldAccessibilityTest, AFieldReadsWhatItShowsUnmasked) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    QAccessibleInterface* shown = field("shownField");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Name), "Shown field");
    EXPECT_EQ(shown->text(QAccessible::Value), secret);
    EXPECT_FALSE(shown->state().passwordEdit);

    QAccessibleInterface* revealed = field("revealedField");
    ASSERT_NE(revealed, nullptr);
    QAccessibleTextInterface* text = revealed->textInterface();
    ASSERT_NE(text, nullptr);
    for (const auto& [masked, reads] : {std::pair{true, bullets}, std::pair{false, secret}}) {
        SCOPED_TRACE(masked);
        window->setProperty("masked", masked);
        EXPECT_EQ(revealed->state().passwordEdit, masked);
        EXPECT_EQ(revealed->text(QAccessible::Value), reads);
        EXPECT_EQ(text->text(0, text->characterCount()), reads);
    }
}

// A screen reader can put the keyboard in a field, as Qt's own interface
// lets it.
TEST_F(MaskedFieldAccessibilityTest, AScreenReaderPutsTheKeyboardInAField) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QAccessibleInterface* accessible = field("passwordField");
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::setFocusAction()});
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(
        testing::QmlWindows::findItem(window->contentItem(), "passwordField")->hasActiveFocus());
    EXPECT_TRUE(accessible->state().focused);
}

// What a text event said once it left the masking: removed, then inserted.
QStringList delivered;

void recordTextEvent(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextInserted)
        delivered << QString() << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    if (event->type() == QAccessible::TextRemoved)
        delivered << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved() << QString();
    if (event->type() == QAccessible::TextUpdated) {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        delivered << updated->textRemoved() << updated->textInserted();
    }
}

// Emptying a masked field (its key saved) or filling it sends text events
// naming the characters; what reaches the bus names bullets instead.
TEST_F(MaskedFieldAccessibilityTest, AMaskedFieldsTextEventsNameNoSecret) {
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    // Qt hands each event to the installed handler (offscreen, where the
    // bus is off, it hands none): the test does as Qt does.
    QAccessible::installUpdateHandler(recordTextEvent);
    installMaskedFieldAccessibility();
    const QAccessible::UpdateHandler masking = QAccessible::installUpdateHandler(recordTextEvent);
    QAccessible::installUpdateHandler(masking);
    ASSERT_NE(masking, recordTextEvent);
    struct Case {
        const char* field;
        QString reads;
    };
    for (const auto& [name, reads] : {Case{"passwordField", bullets},
                                      Case{"noEchoField", QString()}, Case{"shownField", secret}}) {
        SCOPED_TRACE(name);
        QQuickItem* item = testing::QmlWindows::findItem(window->contentItem(), name);
        ASSERT_NE(item, nullptr);
        delivered.clear();
        QAccessibleTextInsertEvent inserted(item, 0, secret);
        masking(&inserted);
        QAccessibleTextRemoveEvent removed(item, 0, secret);
        masking(&removed);
        QAccessibleTextUpdateEvent updated(item, 0, secret, secret);
        masking(&updated);
        EXPECT_EQ(delivered, (QStringList{QString(), reads, reads, QString(), reads, reads}));
    }
    QAccessible::installUpdateHandler(nullptr);
}

}  // namespace
}  // namespace qivra::platform
