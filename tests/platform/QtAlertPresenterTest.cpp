#include "platform/qt/QtAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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

}  // namespace
}  // namespace qivra::platform
