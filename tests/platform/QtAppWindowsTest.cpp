#include "platform/qt/QtAppWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "tests/support/QtTestApp.h"

namespace qivra::platform {
namespace {

const AppWindows::Window* titled(const std::vector<AppWindows::Window>& windows,
                                 const std::string& title) {
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const auto& window) { return window.title == title; });
    return found == windows.end() ? nullptr : &*found;
}

// The QML editor is a QWindow, not a widget: the window policy must see it
// beside the widget windows, and hide and raise it; and it must tell a
// modal alert, which waits for its answer, from the windows it may hide.
TEST(QtAppWindows, ListsWidgetAndQmlWindowsButNoHelpers) {
    testing::QtTestApp<QApplication> app;
    QtAppWindows appWindows;
    QWidget preferences;
    preferences.setWindowTitle("Preferences");
    preferences.show();
    QWindow editor;
    editor.setTitle("Qivra Pro - Editor");
    editor.show();
    QWindow palette;
    palette.setFlags(Qt::Tool);
    palette.setTitle("Palette");
    palette.show();

    QDialog alert;
    alert.setWindowTitle("Qivra Pro Cannot Save Its Data");
    alert.setModal(true);
    alert.show();

    auto windows = appWindows.windows();
    ASSERT_NE(titled(windows, "Preferences"), nullptr);
    EXPECT_FALSE(titled(windows, "Preferences")->modal);
    ASSERT_NE(titled(windows, "Qivra Pro Cannot Save Its Data"), nullptr);
    EXPECT_TRUE(titled(windows, "Qivra Pro Cannot Save Its Data")->modal);
    const auto* shown = titled(windows, "Qivra Pro - Editor");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->visible);
    EXPECT_FALSE(shown->modal);
    EXPECT_EQ(titled(windows, "Palette"), nullptr);
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](const auto& window) { return window.title == "Preferences"; }),
              1)
        << "a widget's own QWindow is listed once, as the widget";

    appWindows.orderOut(shown->id);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(titled(appWindows.windows(), "Qivra Pro - Editor")->visible);
    appWindows.bringForward(titled(appWindows.windows(), "Qivra Pro - Editor")->id);
    EXPECT_TRUE(editor.isVisible());
}

}  // namespace
}  // namespace qivra::platform
