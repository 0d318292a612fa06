#include "platform/qt/QtAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

}  // namespace
}  // namespace qivra::platform
