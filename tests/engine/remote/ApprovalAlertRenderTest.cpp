#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "engine/remote/MCPApprovalService.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtEventLoop.h"
#include "tests/support/QtTestApp.h"

namespace qivra::remote {
namespace {

// Shows the approval alert and its confirmation as qivra-pro does, renders
// each offscreen to a PNG beside the tests, and answers Always Allow, then
// Cancel.
TEST(ApprovalAlertRender, TheAlertsRenderWithDenyAndCancelAsTheSafeButtons) {
    testing::QtTestApp<QApplication> app;
    platform::QtEventLoop loop;
    platform::QtAlertPresenter alerts(loop);
    int rendered = 0;
    QStringList defaults;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const QString file = QString(QIVRA_TEST_OUTPUT "/approval-alert-%1.png").arg(++rendered);
        EXPECT_TRUE(box->grab().save(file));
        defaults << box->defaultButton()->text() + "/" + box->escapeButton()->text();
        for (auto* button : box->buttons())
            if (button->text() == (rendered == 1 ? "Always Allow" : "Cancel")) button->click();
    });
    user.start(20);
    const MCPApprovalRequest click{"click", "click(x, y)", {"x", "y"}};
    EXPECT_EQ(alerts.runModal(approvalAlert(click)), 1);
    EXPECT_EQ(alerts.runModal(alwaysAllowConfirmation("run_shell")), 1);
    EXPECT_EQ(defaults, (QStringList{"Deny/Deny", "Cancel/Cancel"}));
}

}  // namespace
}  // namespace qivra::remote
