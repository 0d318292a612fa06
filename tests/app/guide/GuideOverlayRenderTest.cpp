#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>

#include "app/guide/window/QuickGuideOverlayWindow.h"
#include "tests/app/guide/ScriptedGuideObservation.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestTree.h"

namespace qivra::app {
namespace {

const std::vector<platform::ScreenInfo> screen1440{{{0, 0, 1440, 900}, {0, 0, 1440, 900}}};

GlobalUIObservation saveButton() {
    auto seen = testing::elementNamed("Save", "Text Editor");
    seen.pointerLocation = {560, 420};
    seen.frame = platform::ScreenRect{520, 405, 90, 30};
    seen.path = {"Untitled", "Tool Bar", "Save"};
    return seen;
}

// The overlay drawn offscreen at 1440×900 to PNGs beside the tests; in
// shaped mode over a stand-in desktop, through the window's shape.
class GuideOverlayRenderTest : public ::testing::Test {
protected:
    QImage draw(QuickGuideOverlayWindow& overlay, const GuideOverlayScene& scene) {
        overlay.present(scene);
        QQuickWindow* window = overlay.window();
        EXPECT_NE(window, nullptr);
        if (!window) return {};
        testing::QtTestApp<QGuiApplication>::spinUntil([window] { return window->isExposed(); });
        return window->grabWindow();
    }
    void save(const QImage& image, const char* name) {
        EXPECT_TRUE(image.save(QString::fromStdString(
            (testing::inBuildTree(QIVRA_TEST_OUTPUT) / "guide-").string() + name + ".png")))
            << name;
    }

    testing::QtTestApp<QGuiApplication> app;
    QQmlEngine engine;
};

TEST_F(GuideOverlayRenderTest, CardMarkerPanelAndHints) {
    QuickGuideOverlayWindow overlay(engine, [] { return true; });
    save(draw(overlay, GuideOverlayLayout::layout(screen1440, false, true, std::nullopt, false)),
         "permission-card");
    const auto hotkey = GuideOverlayLayout::layout(screen1440, true, false, saveButton(), false);
    const QImage marked = draw(overlay, hotkey);
    save(marked, "marker-hotkey-hint");
    EXPECT_EQ(overlay.window()->geometry(), QRect(0, 0, 1440, 900));
    // The marker's white dot where the layout puts the pointer.
    EXPECT_GT(qGray(marked.pixel(560, 420)), 200);
    EXPECT_LT(qGray(marked.pixel(50, 850)), 40);
    save(draw(overlay, GuideOverlayLayout::layout(screen1440, true, true, saveButton(), true)),
         "marker-aloud-hint");
    auto corner = saveButton();
    corner.pointerLocation = {1420, 12};
    corner.frame = platform::ScreenRect{1380, 4, 50, 20};
    const auto clamped = GuideOverlayLayout::layout(screen1440, true, true, corner, false);
    ASSERT_EQ(clamped.panelCentre, (platform::ScreenPoint{1260, 110}));
    save(draw(overlay, clamped), "panel-clamped-right-top");
    auto deep = saveButton();
    deep.path = {"Untitled", "Split View", "Tool Bar", "Group", "Button Group", "Save"};
    save(draw(overlay, GuideOverlayLayout::layout(screen1440, true, true, deep, false)),
         "six-part-path");
}

TEST_F(GuideOverlayRenderTest, WithoutACompositorOnlyTheDrawnShapesCoverTheDesktop) {
    QuickGuideOverlayWindow overlay(engine, [] { return false; });
    const auto scene = GuideOverlayLayout::layout(screen1440, true, false, saveButton(), false);
    const QImage drawn = draw(overlay, scene);
    const QRegion shape = overlay.drawnShape();
    EXPECT_EQ(overlay.window()->mask(), shape);
    // The marker, the highlight's band and the panel are in the shape;
    // inside the band, and far away, the desktop stays.
    EXPECT_TRUE(shape.contains(QPoint(560, 420)));
    EXPECT_TRUE(shape.contains(QPoint(qRound(scene.highlight->x) + 1, 420)));
    EXPECT_TRUE(shape.contains(QPoint(qRound(scene.panelCentre.x), qRound(scene.panelCentre.y))));
    EXPECT_FALSE(shape.contains(QPoint(590, 412)));
    EXPECT_FALSE(shape.contains(QPoint(50, 850)));
    // What X shows: the window's pixels inside its shape, the desktop's
    // outside.
    QImage screen(1440, 900, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    QLinearGradient desktop(0, 0, 1440, 900);
    desktop.setColorAt(0, QColor("#2d5f8b"));
    desktop.setColorAt(1, QColor("#7aa0c4"));
    painter.fillRect(screen.rect(), desktop);
    const QImage background = screen.copy();
    painter.setClipRegion(shape);
    painter.drawImage(0, 0, drawn);
    painter.end();
    save(screen, "shaped-mode");
    EXPECT_EQ(screen.pixel(50, 850), background.pixel(50, 850));
    EXPECT_NE(screen.pixel(qRound(scene.panelCentre.x), qRound(scene.panelCentre.y)),
              background.pixel(qRound(scene.panelCentre.x), qRound(scene.panelCentre.y)));
}

}  // namespace
}  // namespace qivra::app
