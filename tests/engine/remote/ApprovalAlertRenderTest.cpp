#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "engine/remote/MCPApprovalService.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/engine/remote/ApprovalPromptFixtures.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestTree.h"

namespace qivra::remote {
namespace {

// Time that moves only when the test says so.
struct HandClock final : platform::MonotonicClock {
    platform::MonotonicTime now() const override { return time; }
    platform::MonotonicTime time{};
};

// Shows the approval alerts and the confirmation as qivra-pro does, renders
// each offscreen to a PNG beside the tests once its input guard has passed
// (approval-alert-1.png …), and answers each with the button named.
TEST(ApprovalAlertRender, TheAlertsRenderWithDenyAndCancelAsTheSafeButtons) {
    testing::QtTestApp<QApplication> app;
    platform::QtEventLoop loop;
    HandClock clock;
    platform::QtAlertPresenter alerts(loop, clock);
    const struct {
        platform::Alert alert;
        const char* answer;
        int index;
        const char* defaults;
    } cases[] = {
        {approvalAlert({"click", "click(x, y)", {"x", "y"}}), "Always Allow", 1, "Deny/Deny"},
        {alwaysAllowConfirmation("run_shell"), "Cancel", 1, "Cancel/Cancel"},
        {approvalAlert(testing::runShellRequest()), "Deny", 2, "Deny/Deny"},
        {approvalAlert(testing::twelveStepBatch()), "Allow Once", 0, "Deny/Deny"},
    };
    int rendered = 0;
    int current = -1, released = -1;  // the alert shown, the last whose guard passed
    QString defaults;
    QString details;
    QTimer user;
    const char* answer = "";
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) return;  // its guard counts from here
        if (released != current) {                   // a new alert: let its guard pass
            released = current;
            clock.time += std::chrono::seconds(1);
            return;
        }
        if (!box->defaultButton()->isEnabled()) return;
        const QString file =
            QString::fromStdString(qivra::testing::inBuildTree(QIVRA_TEST_OUTPUT).string()) +
            QStringLiteral("/approval-alert-%1.png").arg(++rendered);
        EXPECT_TRUE(box->grab().save(file));
        defaults = box->defaultButton()->text() + "/" + box->escapeButton()->text();
        const auto* area = box->findChild<QTextEdit*>("alertDetails");
        details = area ? area->toPlainText() : QString();
        for (auto* button : box->buttons())
            if (button->text() == answer) button->click();
    });
    user.start(20);
    for (const auto& c : cases) {
        answer = c.answer;
        ++current;
        EXPECT_EQ(alerts.runModal(c.alert), c.index) << c.alert.title;
        EXPECT_EQ(defaults.toStdString(), c.defaults) << c.alert.title;
        EXPECT_EQ(details.toStdString(), c.alert.details) << c.alert.title;
    }
    EXPECT_EQ(rendered, 4);
}

}  // namespace
}  // namespace qivra::remote
