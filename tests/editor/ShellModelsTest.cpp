#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QJSEngine>
#include <QSignalSpy>

#include "editor/action-editors/BrowsePanels.h"
#include "editor/shell/AlertModel.h"
#include "editor/shell/EditingSheet.h"
#include "editor/shell/Manual.h"
#include "platform/qt/SymbolIcons.h"
#include "platform/qt/SymbolImageProvider.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/editor/QmlWindows.h"
#include "tests/support/TestTree.h"

namespace qivra::editor {
namespace {

// The installed manual: every section the help entries name is a heading of
// the page the build made; an unknown section (or none) is the page's start.
TEST(Manual, SectionsAreAnchorsOfTheBuiltPageAndOthersItsStart) {
    platform::SimWorkspace workspace;
    const Manual manual(workspace, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
                        [](const std::string&) {});
    const std::string start = manual.address();
    EXPECT_EQ(start, "file://" + qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE).string());
    for (const std::string_view section :
         {ManualSection::installation, ManualSection::permissions, ManualSection::shortcuts,
          ManualSection::launchers, ManualSection::contexts, ManualSection::actions,
          ManualSection::menus, ManualSection::palettes, ManualSection::mcp,
          ManualSection::preferences, ManualSection::aiCoach, ManualSection::troubleshooting,
          ManualSection::speech})
        EXPECT_EQ(manual.address(section), start + "#" + std::string(section));
    for (const std::string_view unknown : {"no-such-section", "7-shortcuts", "", "#", "7-Contexts"})
        EXPECT_EQ(manual.address(unknown), start) << unknown;
    // No page at all: every section is its start.
    const Manual missing(workspace, "/nonexistent/manual.html", [](const std::string&) {});
    EXPECT_EQ(missing.address(ManualSection::contexts), "file:///nonexistent/manual.html");
}

// The browser first; the product's own window when nothing takes the page.
TEST(Manual, OpensInTheBrowserElseInTheProductsWindow) {
    platform::SimWorkspace workspace;
    std::vector<std::string> window;
    const Manual manual(workspace, qivra::testing::inBuildTree(QIVRA_MANUAL_PAGE),
                        [&](const std::string& address) { window.push_back(address); });
    manual.open(ManualSection::contexts);
    EXPECT_EQ(workspace.openedURLs(),
              std::vector<std::string>{manual.address(ManualSection::contexts)});
    EXPECT_TRUE(window.empty());

    workspace.refuseURLs([](const std::string&) { return true; });
    manual.open(ManualSection::speech);
    manual.open("no-such-section");
    EXPECT_EQ(window,
              (std::vector<std::string>{manual.address(ManualSection::speech), manual.address()}));
}

TEST(AlertModel, AlertsWaitTheirTurnAndAnswerTheirOwnCaller) {
    AlertModel alerts;
    QSignalSpy changes(&alerts, &AlertModel::changed);
    std::vector<std::string> answers;
    alerts.show({"Import Result",
                 "Import failed: <b>bad</b>",
                 {"OK", "Details"},
                 platform::AlertStyle::Warning},
                [&](int button) { answers.push_back("first " + std::to_string(button)); });
    alerts.show({"Second", "", {}, platform::AlertStyle::Critical},
                [&](int button) { answers.push_back("second " + std::to_string(button)); });

    EXPECT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.title(), "Import Result");
    EXPECT_EQ(alerts.message(), "Import failed: <b>bad</b>");
    EXPECT_EQ(alerts.style(), "warning");
    alerts.answer(5);
    EXPECT_TRUE(answers.empty());
    alerts.answer(1);
    EXPECT_EQ(alerts.title(), "Second");
    EXPECT_EQ(alerts.buttons(), QStringList{"OK"});
    alerts.answer(0);
    EXPECT_FALSE(alerts.visible());
    alerts.answer(0);
    EXPECT_EQ(answers, (std::vector<std::string>{"first 1", "second 0"}));
    EXPECT_EQ(changes.count(), 3);
}

TEST(EditingSheet, OriginIsWrittenBeforeTheItemAndOnlyWhenAnimating) {
    std::vector<std::string> writes;
    std::optional<int> shown;
    std::optional<QPointF> origin{QPointF(1, 1)};
    Binding<std::optional<int>> sheet{[&] { return shown; },
                                      [&](std::optional<int> v) {
                                          writes.push_back("item");
                                          shown = v;
                                      }};
    Binding<std::optional<QPointF>> originBinding{[&] { return origin; },
                                                  [&](std::optional<QPointF> v) {
                                                      writes.push_back("origin");
                                                      origin = v;
                                                  }};
    int pointerReads = 0;
    auto pointer = [&] {
        ++pointerReads;
        return QPointF(40, 60);
    };
    presentEditingSheet(sheet, 7, originBinding, true, pointer);
    EXPECT_EQ(writes, (std::vector<std::string>{"origin", "item"}));
    EXPECT_EQ(origin, std::nullopt);
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(pointerReads, 0);

    presentEditingSheet(sheet, 8, originBinding, false, pointer);
    EXPECT_EQ(origin, QPointF(40, 60));
    EXPECT_EQ(pointerReads, 1);
}

TEST(EditingSheet, EachOpeningGrowsOnceAndNeverWithoutAnOrigin) {
    SheetPresentation presentation;
    presentation.present(QString("context 5"), QPointF(10, 20), false);
    EXPECT_TRUE(presentation.open());
    EXPECT_EQ(presentation.origin(), QPointF(10, 20));
    EXPECT_TRUE(presentation.takeGrowth());
    EXPECT_FALSE(presentation.takeGrowth());
    EXPECT_FALSE(presentation.takeGrowth());
    presentation.dismiss();
    EXPECT_FALSE(presentation.takeGrowth());

    presentation.present(QString("context 6"), QPointF(1, 1), true);
    EXPECT_FALSE(presentation.hasOrigin());
    EXPECT_FALSE(presentation.takeGrowth());
    presentation.present(QString("context 6"), QPointF(1, 1), false);
    EXPECT_TRUE(presentation.takeGrowth());
    EXPECT_EQ(presentation.growths(), 2);
}

TEST(BrowseRows, DisplayNamesComeFromThePathAlone) {
    EXPECT_EQ(browseDisplayName("/usr/share/applications/org.gnome.Calculator.desktop",
                                BrowseKind::application),
              "org.gnome.Calculator");
    EXPECT_EQ(browseDisplayName("/home/me/notes.v2.txt", BrowseKind::file), "notes.v2");
    EXPECT_EQ(browseDisplayName("/home/me/photos.2024", BrowseKind::folder), "photos.2024");
    EXPECT_EQ(browseDisplayName("/home/me/gone/", BrowseKind::folder), "gone");
    EXPECT_EQ(browseDisplayName("", BrowseKind::file), "");
}

TEST(BrowseRows, TheApplicationChooserWritesOnlyAConfirmedChoice) {
    platform::SimFilePanels panels;
    ActionData data{{"url", "https://example.org"}};
    DataBinding binding{[&] { return data; }, [&](ActionData value) { data = std::move(value); }};
    chooseApplication(panels, "/home/me/.local/share/applications", binding);
    ASSERT_EQ(panels.requests().size(), 1u);
    EXPECT_EQ(panels.requests()[0].startFolder, "/home/me/.local/share/applications");
    EXPECT_EQ(panels.requests()[0].nameFilters,
              std::vector<std::string>{"Applications (*.desktop)"});
    panels.cancel();
    EXPECT_FALSE(data.contains("applicationPath"));

    chooseApplication(panels, "/apps", binding);
    panels.choose("/apps/org.example.Browser.desktop");
    EXPECT_EQ(data.at("applicationPath"), AnyCodable("/apps/org.example.Browser.desktop"));
    EXPECT_EQ(data.at("url"), AnyCodable("https://example.org"));
}

TEST(BrowseRows, RowsReportTheStoredPathAndItsName) {
    testing::ensureGuiApplication();
    QJSEngine js;
    platform::SimFilePanels panels;
    BrowsePanels browser(panels, "/apps");
    js.globalObject().setProperty("chosen", js.newArray());
    const auto report = js.evaluate("(function (path, name) { chosen.push(path + '|' + name) })");
    browser.chooseFolder(report);
    panels.choose("/home/me/photos.2024/");
    browser.chooseFile(false, {"Text (*.txt)"}, "/no/such/folder", report);
    EXPECT_EQ(panels.requests()[1].startFolder, std::nullopt);
    panels.cancel();
    EXPECT_EQ(js.evaluate("chosen.join(';')").toString(), "/home/me/photos.2024|photos.2024");
}

class SymbolIconsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

TEST_F(SymbolIconsTest, EveryTargetIsInTheTheme) {
    for (const auto& [symbol, icon] : platform::SymbolIcons::table()) {
        const auto name = platform::SymbolIcons::themeIconName(symbol);
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromStdString(name))) << symbol << " -> " << name;
        // The tray's menus take the same row.
        EXPECT_FALSE(platform::symbolIcon(std::string(symbol)).isNull()) << symbol;
    }
    EXPECT_TRUE(QIcon::hasThemeIcon(platform::SymbolIcons::missingIcon));
    EXPECT_EQ(platform::SymbolIcons::themeIconName("no.such.symbol"), "image-missing");
}

// The tray's engine dot in the colours of the editor footer's: green running,
// red stopped (the theme's "media-record" is red either way).
TEST_F(SymbolIconsTest, TheEngineDotsHaveTheEditorsColours) {
    const std::pair<const char*, QColor> dots[] = {{"circle.fill", QColor(0x2e, 0xc2, 0x7e)},
                                                   {"circle", QColor(0xe0, 0x1b, 0x24)}};
    for (const auto& [symbol, colour] : dots) {
        const QImage image = platform::symbolIcon(symbol).pixmap(16, 16).toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255) {
                    ++opaque;
                    EXPECT_EQ(image.pixelColor(x, y).rgb(), colour.rgb()) << symbol;
                }
        EXPECT_GT(opaque, 10) << symbol;
    }
    EXPECT_EQ(platform::symbolIcon("circle.fill").pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(0x2e, 0xc2, 0x7e))
        << "filled";
    EXPECT_EQ(platform::symbolIcon("circle").pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 0)
        << "a ring";
}

TEST_F(SymbolIconsTest, ImagesAreTintedAndCached) {
    platform::SymbolImageProvider provider;
    QSize size;
    const auto red = provider.requestImage("plus?color=%23ff0000", &size, QSize(24, 24));
    EXPECT_EQ(size, QSize(24, 24));
    int opaque = 0;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QColor pixel = red.pixelColor(x, y);
            if (pixel.alpha() < 255) continue;
            ++opaque;
            EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb());
        }
    EXPECT_GT(opaque, 10);
    const auto again = provider.requestImage("plus?color=%23ff0000", nullptr, QSize(24, 24));
    EXPECT_EQ(again.cacheKey(), red.cacheKey());
    const auto missing = provider.requestImage("no.such.symbol", &size, {});
    EXPECT_EQ(size, QSize(16, 16));
    EXPECT_FALSE(missing.isNull());
}

}  // namespace
}  // namespace qivra::editor
