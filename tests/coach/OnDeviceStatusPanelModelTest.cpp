#include <gtest/gtest.h>

#include <QSignalSpy>

#include "coach/core/UnsupportedOnDeviceRuntime.h"
#include "coach/views/OnDeviceStatusPanelModel.h"
#include "tests/coach/SimulatedOnDeviceRuntime.h"

namespace tovira {
namespace {

// Linux: no on-device model, whatever is checked; the note says so and
// points to the cloud providers.
TEST(OnDeviceStatusPanelModelTest, OnLinuxThePanelShowsTheNoteAndStaysUnsupported) {
    UnsupportedOnDeviceRuntime runtime;
    OnDeviceStatusPanelModel panel(runtime);
    QSignalSpy changed(&panel, &OnDeviceStatusPanelModel::changed);
    EXPECT_EQ(panel.status(), "unsupportedOS");
    EXPECT_EQ(panel.headerSymbol(), "apple.intelligence");
    EXPECT_TRUE(panel.availabilityNote().contains("not available on Linux"));
    panel.checkAgain();
    EXPECT_EQ(panel.status(), "unsupportedOS");
    EXPECT_EQ(changed.count(), 0);
}

// Where the platform has the framework: setup until the model is ready,
// and only a check moves the panel on.
TEST(OnDeviceStatusPanelModelTest, SetupStepsUntilACheckFindsTheModelReady) {
    testing::SimulatedOnDeviceRuntime runtime;
    runtime.availability["default"] = OnDeviceAvailability::modelNotReady;
    OnDeviceStatusPanelModel panel(runtime);
    EXPECT_EQ(panel.status(), "needsSetup");
    const QStringList lines = panel.setupLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.front(), "1. Open System Settings \u2192 Apple Intelligence & Siri.");
    EXPECT_TRUE(lines.back().startsWith("4. "));
    EXPECT_TRUE(panel.setupCaption().endsWith(")).")) << panel.setupCaption().toStdString();

    runtime.availability["default"] = OnDeviceAvailability::available;
    EXPECT_EQ(panel.status(), "needsSetup") << "no polling";
    QSignalSpy changed(&panel, &OnDeviceStatusPanelModel::changed);
    panel.checkAgain();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(panel.status(), "ready");
    EXPECT_EQ(panel.headerSymbol(), "checkmark.seal.fill");
    EXPECT_FALSE(panel.modelGeneration().isEmpty());
}

}  // namespace
}  // namespace tovira
