#include "platform/linux/X11PointerSynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWheelEvent>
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

// Counts the wheel's clicks it gets, up positive, and the drags over it.
class WheelTarget final : public QWidget {
public:
    int lines = 0;
    int drags = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        lines += event->angleDelta().y() / 120;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) ++drags;
    }
};

TEST(X11PointerSynth, ScrollsByLinesDragsAndTellsWhereThePointerIs) {
    testing::QtTestApp<QApplication> app;
    X11PointerSynth pointer;
    WheelTarget target;
    target.setGeometry(100, 100, 300, 300);
    target.show();
    testing::QtTestApp<QApplication>::spinUntil([&] { return target.isVisible(); });
    const QPoint inside = target.mapToGlobal(QPoint(150, 150));
    const ScreenPoint at{static_cast<double>(inside.x()), static_cast<double>(inside.y())};
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::move, at}));
    EXPECT_EQ(pointer.location(), at);

    PointerEvent scroll;
    scroll.kind = PointerEvent::Kind::scroll;
    scroll.wheelY = -3;
    ASSERT_TRUE(pointer.post(scroll));
    testing::QtTestApp<QApplication>::spinUntil([&] { return target.lines == -3; });
    EXPECT_EQ(target.lines, -3) << "three lines down";

    ASSERT_TRUE(pointer.post({PointerEvent::Kind::buttonDown, at}));
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::drag, {at.x + 40, at.y}}));
    ASSERT_TRUE(pointer.post({PointerEvent::Kind::buttonUp, {at.x + 40, at.y}}));
    testing::QtTestApp<QApplication>::spinUntil([&] { return target.drags > 0; });
    EXPECT_GT(target.drags, 0) << "the motion came with the button held";
    EXPECT_EQ(pointer.location(), (ScreenPoint{at.x + 40, at.y}));
    EXPECT_EQ(pointer.post({PointerEvent::Kind::move, {1e9, 0}}).reason(),
              "The point lies beyond the coordinates an X screen can have.");
}

TEST(X11PointerSynth, WithoutADisplaySaysSoAndPostsNothing) {
    X11PointerSynth pointer(testing::fakeEnvironment({}));
    EXPECT_FALSE(pointer.status().usable());
    EXPECT_EQ(pointer.status().message.rfind("No X display is available", 0), 0u)
        << pointer.status().message;
    const auto posted = pointer.post({PointerEvent::Kind::move, {1, 1}});
    EXPECT_FALSE(posted);
    EXPECT_EQ(posted.reason(), pointer.status().message);
    EXPECT_FALSE(pointer.location());
}

}  // namespace
}  // namespace qivra::platform
