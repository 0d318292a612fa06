// The MCP security area and the policy picker, offscreen, for a person to
// look at: a fixture policy and audit lines of every kind.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "tests/editor/QmlWindows.h"
#include "tests/editor/SecurityFixture.h"

namespace qivra::editor {
namespace {

class SecurityViewsScreenshotTest : public testing::SecurityFixture {
protected:
    SecurityViewsScreenshotTest() { testing::ensureGuiApplication(); }

    void writeFixture() {
        writePolicy(R"({"globalLevel":"balanced","tools":{"click":"always","run_shell":"deny",)"
                    R"("kill_app":"deny"},"rateLimitPerMinute":30})");
        std::string text;
        const char* tools[] = {"click", "type_text", "screenshot", "run_shell", "press_key"};
        for (int i = 0; i < 20; ++i) {
            const std::string tool = tools[i % 5];
            switch (i % 4) {
                case 0:
                    text += auditLine(tool, "allowed", R"(,"args":["x","y"])");
                    break;
                case 1:
                    text += auditLine(tool, "denied", R"(,"code":"POLICY_DENIED")");
                    break;
                case 2:
                    text += auditLine(tool, "rate_limited",
                                      R"(,"args":["keys"],"code":"RATE_LIMITED")");
                    break;
                default:
                    text += R"({"decision":"allowed","tool":")" + tool + "\"}\n";
            }
        }
        writeAudit(text);
    }

    // Before the QML that shows it, so it goes after.
    std::unique_ptr<SecurityViewModel> model;
    testing::QmlWindows qml;
};

TEST_F(SecurityViewsScreenshotTest, TheAreaWithAFixturePolicyAndEveryResult) {
    writeFixture();
    model = viewModel(SecurityViewModel::Refresh::whileShown);
    ASSERT_EQ(model->auditRows().rowCount(), 20);
    qml.context().setContextProperty("securityModel", model.get());
    auto* window = qml.load("SecurityHarness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    testing::QmlWindows::screenshot(*window, "security-view");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();

    // A tool's button makes its menu; "Deny" sets that tool alone.
    auto* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                     : window->contentItem();
    auto* click = testing::QmlWindows::findItem(root, "toolLevel:screenshot");
    ASSERT_NE(click, nullptr);
    QMetaObject::invokeMethod(click, "clicked");
    testing::QmlWindows::settle();
    auto* deny = testing::QmlWindows::findItem(root, "toolLevelDeny");
    ASSERT_NE(deny, nullptr) << "the menu opened";
    QMetaObject::invokeMethod(deny, "triggered");
    testing::QmlWindows::settle();
    EXPECT_EQ(storedPolicy()["tools"]["screenshot"], "deny");
    EXPECT_EQ(storedPolicy()["tools"]["read_screen"], "always");
    EXPECT_EQ(click->property("text").toString(), "Deny");

    model->clearAuditLog();
    auto* empty = testing::QmlWindows::findItem(window->contentItem(), "auditEmpty");
    ASSERT_NE(empty, nullptr);
    testing::QmlWindows::settle();
    EXPECT_TRUE(empty->isVisible());
    testing::QmlWindows::screenshot(*window, "security-view-empty-log");

    // Audit lines that cannot be written are told above the list.
    auto* warning = testing::QmlWindows::findItem(window->contentItem(), "auditWriteWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible());
    manager().setAuditWriteFailure(
        "/home/u/.local/share/QivraPro/mcp-audit.jsonl: No space "
        "left on device");
    testing::QmlWindows::settle();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->property("text").toString(), model->auditWriteWarning());
    testing::QmlWindows::screenshot(*window, "security-view-audit-write-failed");
}

TEST_F(SecurityViewsScreenshotTest, ThePickerShowsItsLinkOnlyWhenAsked) {
    model = viewModel(SecurityViewModel::Refresh::whenAsked);
    qml.context().setContextProperty("pickerModel", model.get());
    auto* window = qml.load("PolicyPickerHarness.qml");
    ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
    const auto linkOf = [&](const char* picker) {
        auto* item = testing::QmlWindows::findItem(window->contentItem(), picker);
        EXPECT_NE(item, nullptr) << picker;
        return item ? testing::QmlWindows::findItem(item, "mcpPerToolSettings") : nullptr;
    };
    ASSERT_NE(linkOf("pickerWithoutLink"), nullptr);
    EXPECT_FALSE(linkOf("pickerWithoutLink")->isVisible());
    EXPECT_TRUE(linkOf("pickerWithLink")->isVisible());
    testing::QmlWindows::screenshot(*window, "mcp-policy-picker");
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace qivra::editor
