#pragma once

#include <QQuickItem>
#include <QTest>
#include <functional>

#include "tests/editor/OpenEditorWindow.h"

namespace qivra::testing {

// The editor window offscreen, worked through its buttons and pop-up menus
// as a screenshot walks them: entries are found by their text, submenus
// open beside their entry, and a shot waits until an entry shows whole.
class EditorWindowMenusFixture : public OpenEditorWindowFixture {
protected:
    // The first item under `root` that `match` takes.
    static QQuickItem* find(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
        if (!root) return nullptr;
        if (match(root)) return root;
        for (QQuickItem* child : root->childItems())
            if (auto* found = find(child, match)) return found;
        return nullptr;
    }
    QQuickItem* withText(const QString& text) {
        return find(host->window()->contentItem(), [&](QQuickItem* item) {
            return item->isVisible() && item->property("text").toString() == text &&
                   QString(item->metaObject()->className()).contains("MenuItem");
        });
    }
    // A click of the pointer in the middle of `target`.
    void clickOn(QQuickItem* target) {
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(host->window(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    // The button named `name` reports a click: under the window's size the
    // editor's lower buttons may lie below the visible part.
    void press(const QString& name) {
        auto* button = item(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QMetaObject::invokeMethod(button, "clicked");
        settle();
    }
    // Waits until the entry `title` is shown whole (its menu's fade is over).
    void waitShown(const QString& title) {
        const auto opacity = [&] {
            double product = 0;
            if (auto* entry = withText(title)) {
                product = 1;
                for (QQuickItem* item = entry; item; item = item->parentItem())
                    product *= item->opacity();
            }
            return product;
        };
        for (int turn = 0; turn < 500 && opacity() < 1.0; ++turn)
            QTest::qWait(5);
        EXPECT_EQ(opacity(), 1.0) << title.toStdString();
    }
    QQuickItem* waitFor(const QString& title) {
        QQuickItem* entry = nullptr;
        for (int turn = 0; turn < 500 && !(entry = withText(title)); ++turn)
            QTest::qWait(5);
        EXPECT_NE(entry, nullptr) << title.toStdString();
        return entry;
    }
    // The submenu of the entry `title` opens beside it.
    void openSubmenu(const QString& title) {
        auto* entry = waitFor(title);
        if (!entry) return;
        auto* submenu = entry->property("subMenu").value<QObject*>();
        ASSERT_NE(submenu, nullptr) << title.toStdString();
        const QPointF corner = entry->mapToScene(QPointF(entry->width(), 0));
        submenu->setProperty("x", corner.x());
        submenu->setProperty("y", corner.y());
        QMetaObject::invokeMethod(submenu, "open");
        settle();
    }
    // The entry `title` is chosen; then every menu closes.
    void choose(const QString& title) {
        if (auto* entry = waitFor(title)) QMetaObject::invokeMethod(entry, "triggered");
        settle();
        for (int menu = 0; menu < 3; ++menu)
            QTest::keyClick(host->window(), Qt::Key_Escape);
        settle();
    }
};

}  // namespace qivra::testing
