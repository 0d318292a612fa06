#include "platform/qt/QtAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <stop_token>
#include <thread>

#include "platform/qt/QtEventLoop.h"
#include "tests/support/QtTestApp.h"

namespace qivra::platform {
namespace {

TEST(QtAlertPresenter, ShowsPlainTextAndAnswersWithTheClickedButton) {
    testing::QtTestApp<QApplication> app;
    QtEventLoop loop;
    QtAlertPresenter alerts(loop);
    ASSERT_TRUE(alerts.status().usable());

    QString shownText;
    // Plays the user: once the box is up, reads it and clicks "Stop".
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownText = box->informativeText();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        for (auto* button : box->buttons())
            if (button->text() == "Stop") button->click();
    });
    user.start(10);
    const int answer = alerts.runModal(
        {"Continue shortcut?", "<b>not bold</b>", {"Continue", "Stop"}, AlertStyle::Warning});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(shownText, "<b>not bold</b>");
}

// The message box on screen, if any.
QMessageBox* openBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

TEST(QtAlertPresenter, EscapeAndAStopAnswerTheCancelButtonWhichCanBeTheDefault) {
    testing::QtTestApp<QApplication> app;
    QtEventLoop loop;
    QtAlertPresenter alerts(loop);
    const Alert question{"Allow?", "", {"Allow", "Deny"}, AlertStyle::Warning, 1, 1};

    QString focused;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (auto* box = openBox()) {
            focused = box->defaultButton()->text();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &key);
        }
    });
    escape.start(10);
    EXPECT_EQ(alerts.runModal(question), 1);
    EXPECT_EQ(focused, "Deny");
    escape.stop();

    // Nobody answers; a stop from another thread closes the box.
    std::stop_source stop;
    std::thread watcher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    EXPECT_EQ(alerts.runModal(question, stop.get_token()), 1);
    watcher.join();
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(alerts.runModal(question, stop.get_token()), 1);  // already stopped: not shown
}

// Time that moves only when the test says so.
struct HandClock final : MonotonicClock {
    MonotonicTime now() const override { return time; }
    MonotonicTime time{};
};

// A guarded alert with details: until its clock has moved past the guard,
// keys (Escape and Return among them) do nothing and its buttons are
// disabled; then Escape answers. The details are there whole.
TEST(QtAlertPresenter, AGuardedAlertTakesNoInputUntilItsGuardHasPassed) {
    testing::QtTestApp<QApplication> app;
    QtEventLoop loop;
    HandClock clock;
    QtAlertPresenter alerts(loop, clock);
    Alert question{"Allow?", "Look below.", {"Allow", "Deny"}, AlertStyle::Warning, 1, 1};
    question.details = "command:\n    first line\n    " + std::string(300, 'x') + "\n    third";
    question.inputGuard = std::chrono::seconds(1);

    enum class Stage { waiting, pressedEarly, released, answered } stage = Stage::waiting;
    QString details;
    int enabledEarly = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = openBox();
        if (!box || !box->isVisible()) return;
        const auto press = [&](Qt::Key key) {
            for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier);
                QApplication::sendEvent(
                    QApplication::focusWidget() ? QApplication::focusWidget() : box, &event);
            }
        };
        switch (stage) {
            case Stage::waiting:
                if (!box->isActiveWindow()) break;  // the guard counts from here
                if (auto* area = box->findChild<QTextEdit*>("alertDetails"))
                    details = area->toPlainText();
                for (auto* button : box->buttons())
                    enabledEarly += button->isEnabled() ? 1 : 0;
                press(Qt::Key_Escape);
                press(Qt::Key_Return);
                box->buttons().front()->click();  // a disabled button ignores it
                stage = Stage::pressedEarly;
                break;
            case Stage::pressedEarly:
                // Still open a round later: nothing above answered it.
                clock.time += std::chrono::milliseconds(999);
                stage = Stage::released;
                break;
            case Stage::released:
                if (box->defaultButton()->isEnabled()) {
                    ADD_FAILURE() << "enabled before the guard's end";
                    break;
                }
                clock.time += std::chrono::milliseconds(1);
                stage = Stage::answered;
                break;
            case Stage::answered:
                if (box->defaultButton()->isEnabled()) press(Qt::Key_Escape);
                break;
        }
    });
    user.start(10);
    EXPECT_EQ(alerts.runModal(question), 1);
    EXPECT_EQ(stage, Stage::answered);
    EXPECT_EQ(enabledEarly, 0);
    EXPECT_EQ(details.toStdString(), question.details);
}

}  // namespace
}  // namespace qivra::platform
