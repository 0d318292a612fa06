#include "platform/linux/X11PointerSynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>

#include "tests/support/FakeEnvironment.h"
#include "tests/support/QtTestApp.h"
// Xlib after gtest and Qt: its macros (None, Bool…) break their headers.
#include <X11/Xlib.h>

namespace qivra::platform {
namespace {

ScreenPoint pointerPosition() {
    Display* display = XOpenDisplay(nullptr);
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                  &mask);
    XCloseDisplay(display);
    return {static_cast<double>(x), static_cast<double>(y)};
}

TEST(X11PointerSynth, MovesThePointerAndClicksWhereItSays) {
    testing::QtTestApp<QApplication> app;
    X11PointerSynth pointer;
    ASSERT_TRUE(pointer.status().usable());
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::move, {300, 200}}));
    EXPECT_EQ(pointerPosition(), (ScreenPoint{300, 200}));

    QPushButton button("Press me");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.setGeometry(500, 400, 120, 40);
    button.show();
    testing::QtTestApp<QApplication>::spinUntil([&] { return button.isVisible(); });
    const QPoint centre = button.mapToGlobal(button.rect().center());
    const ScreenPoint at{static_cast<double>(centre.x()), static_cast<double>(centre.y())};
    // The press itself brings the pointer there, from wherever it was.
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::buttonDown, at}));
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::buttonUp, at}));
    testing::QtTestApp<QApplication>::spinUntil([&] { return clicks == 1; });
    EXPECT_EQ(pointerPosition(), at);
}

TEST(X11PointerSynth, WithoutADisplaySaysSoAndPostsNothing) {
    X11PointerSynth pointer(testing::fakeEnvironment({}));
    EXPECT_FALSE(pointer.status().usable());
    EXPECT_NE(pointer.status().message.find("no X display"), std::string::npos);
    EXPECT_FALSE(pointer.post({PointerEvent::Kind::move, {1, 1}}));
}

}  // namespace
}  // namespace qivra::platform
