// The shared canvas: posters, progress bars, the remembered lesson, the
// text it copies, and one change of its rows per operation.
#include "editor/coach-views/CanvasManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>

#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::editor {
namespace {

using Type = CanvasElement::Type;
using Kind = CanvasStatusKind;

class CanvasManagerTest : public ::testing::Test {
protected:
    CanvasManagerTest() {
        for (const auto* name : {CanvasManager::contentUpdated, CanvasManager::showCanvasSection})
            registrations.push_back(notifications.observe(
                name, [this, name](const platform::UserInfo&) { posted.emplace_back(name); }));
    }

    // (type, text, status) of every element, in order.
    std::vector<std::tuple<Type, std::string, Kind>> layout() const {
        std::vector<std::tuple<Type, std::string, Kind>> rows;
        for (const auto& element : canvas.elements())
            rows.emplace_back(element.type, element.text, element.status);
        return rows;
    }

    static tovira::CoachLesson lesson(std::optional<tovira::CoachLesson::CanvasPoster> poster) {
        tovira::CoachLesson made;
        made.title = "Lesson";
        made.subtitle = "Under the title";
        made.canvasPoster = std::move(poster);
        return made;
    }

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter notifications;
    CanvasManager canvas{notifications, loop};
    std::vector<platform::NotificationCenter::Registration> registrations;
    std::vector<std::string> posted;
};

TEST_F(CanvasManagerTest, APosterIsHeadingSubtitleDividerStepsAndVerification) {
    using Rows = std::vector<std::tuple<Type, std::string, Kind>>;
    const struct {
        const char* name;
        std::optional<std::string> subtitle;
        std::vector<std::string> steps;
        std::optional<std::string> verification;
        Rows expected;
    } cases[] = {
        {"bare",
         std::nullopt,
         {},
         std::nullopt,
         {{Type::heading, "Title", Kind::info}, {Type::divider, "", Kind::info}}},
        {"empty texts count as none",
         "",
         {},
         "",
         {{Type::heading, "Title", Kind::info}, {Type::divider, "", Kind::info}}},
        {"full",
         "Sub",
         {"One", "Two", "Three"},
         "It works",
         {{Type::heading, "Title", Kind::info},
          {Type::text, "Sub", Kind::info},
          {Type::divider, "", Kind::info},
          {Type::status, "Step 1: One", Kind::info},
          {Type::status, "Step 2: Two", Kind::info},
          {Type::status, "Step 3: Three", Kind::info},
          {Type::divider, "", Kind::info},
          {Type::status, "It works", Kind::success}}},
    };
    for (const auto& c : cases) {
        canvas.addText("before");
        QSignalSpy resets(&canvas, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&canvas, &QAbstractItemModel::rowsInserted);
        canvas.showPoster("Title", c.subtitle, c.steps, c.verification);
        EXPECT_EQ(layout(), c.expected) << c.name;
        EXPECT_EQ(canvas.title(), "Title") << c.name;
        EXPECT_EQ(resets.count(), 1) << c.name << ": one change";
        EXPECT_EQ(inserts.count(), 0) << c.name;
    }
    EXPECT_FALSE(canvas.lastPosterLesson()) << "a plain poster is no lesson";
}

TEST_F(CanvasManagerTest, UpdateProgressReplacesTheLastBarOfItsLabelElseAppends) {
    // Two bars of one label, as a caller may set the list.
    canvas.updateProgress("Load", 0.1);
    canvas.addDivider();
    auto twice = canvas.elements();
    twice.push_back(twice[0]);
    twice.back().id = platform::Uuid::random();
    twice.back().value = 0.2;
    canvas.setElements(std::move(twice));
    canvas.addAction("Go", "go");
    const auto earlier = canvas.elements()[0].id;
    const auto later = canvas.elements()[2].id;

    QSignalSpy changes(&canvas, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&canvas, &QAbstractItemModel::rowsInserted);
    canvas.updateProgress("Load", 0.9);
    ASSERT_EQ(canvas.elements().size(), 4u);
    EXPECT_EQ(canvas.elements()[0].id, earlier);
    EXPECT_EQ(canvas.elements()[0].value, 0.1);
    EXPECT_NE(canvas.elements()[2].id, later) << "the replacement is a new element";
    EXPECT_EQ(canvas.elements()[2].value, 0.9);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(inserts.count(), 0);

    canvas.updateProgress("Other", 0.5);  // after the action
    ASSERT_EQ(canvas.elements().size(), 5u);
    EXPECT_EQ(canvas.elements()[4].type, Type::progress);
    EXPECT_EQ(canvas.elements()[4].text, "Other");
    EXPECT_EQ(inserts.count(), 1);
}

TEST_F(CanvasManagerTest, TheLastLessonPosterComesBackOnlyOnAnEmptyCanvas) {
    canvas.reshowLastPoster();  // nothing remembered
    EXPECT_TRUE(canvas.elements().empty());

    const auto shown = lesson(tovira::CoachLesson::CanvasPoster{"Poster", {"A"}, "Done"});
    canvas.showLessonPosterOnCanvas(shown, false);
    EXPECT_EQ(posted, std::vector<std::string>{CanvasManager::contentUpdated});
    const auto full = layout();
    canvas.setTitle("Elsewhere");
    canvas.reshowLastPoster();
    EXPECT_EQ(canvas.title(), "Elsewhere") << "a full canvas stays as it is";

    canvas.clear();
    EXPECT_EQ(canvas.title(), "Elsewhere");
    EXPECT_EQ(canvas.lastPosterLesson(), shown);
    canvas.reshowLastPoster();
    EXPECT_EQ(layout(), full);
    EXPECT_EQ(canvas.title(), "Poster");
    EXPECT_EQ(posted.size(), 1u) << "a re-shown poster is not news";

    // Steps from a reply do not replace the remembered lesson.
    canvas.showProceduralStepsOnCanvas({"Intro", {{"First", {"detail"}}, {"Second", {}}}},
                                       "Coach Guide", true);
    EXPECT_EQ(canvas.elements()[3].text, "Step 1: First");
    EXPECT_EQ(canvas.lastPosterLesson(), shown);
    EXPECT_EQ(posted, (std::vector<std::string>{CanvasManager::contentUpdated,
                                                CanvasManager::contentUpdated,
                                                CanvasManager::showCanvasSection}));
}

TEST_F(CanvasManagerTest, NothingToShowPostsNothing) {
    canvas.addText("kept");
    canvas.showLessonPosterOnCanvas(lesson(std::nullopt), true);
    canvas.showProceduralStepsOnCanvas({"Intro", {}}, "Coach Guide", true);
    ASSERT_EQ(canvas.elements().size(), 1u);
    EXPECT_EQ(canvas.elements()[0].text, "kept");
    EXPECT_EQ(canvas.title(), "AI Canvas");
    EXPECT_FALSE(canvas.lastPosterLesson());
    EXPECT_TRUE(posted.empty());
}

TEST_F(CanvasManagerTest, CopyWritesOnePieceAnElement) {
    canvas.addHeading("Head");
    canvas.addText("Body");
    canvas.addCode("x = 1", "");
    canvas.addCode("y()", "js");
    canvas.addStatus("Ready", Kind::warning);
    canvas.addImage("file:///tmp/a.png", "Diagram");
    canvas.addAction("Run", "run-it");
    canvas.updateProgress("Processing", 0.756);
    canvas.addDivider();
    EXPECT_EQ(canvas.plainText(),
              "## Head\nBody\n```\nx = 1\n```\n```js\ny()\n```\n[Ready]\n[Image: Diagram]\n"
              "[Action: Run]\n[Processing: 75%]\n---\n");
    canvas.clear();
    EXPECT_EQ(canvas.plainText(), "");
}

TEST_F(CanvasManagerTest, AnyProgressValueGivesAWholePercentageAndABarWithinItsEnds) {
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    constexpr auto bottom = std::numeric_limits<std::int64_t>::min();
    const struct {
        double value;
        std::int64_t percent;
        double fraction;
    } cases[] = {
        {0.756, 75, 0.756}, {-0.009, 0, 0},         {1.5, 150, 1},   {nan, 0, 0},
        {infinity, top, 1}, {-infinity, bottom, 0}, {1e300, top, 1}, {-1e300, bottom, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canvasPercent(c.value), c.percent) << c.value;
        EXPECT_EQ(canvasBarFraction(c.value), c.fraction) << c.value;
    }
    canvas.updateProgress("Broken", nan);
    EXPECT_EQ(canvas.plainText(), "[Broken: 0%]\n");
    const auto row = canvas.index(0);
    EXPECT_EQ(row.data(CanvasManager::percentRole).toString(), "0%");
    EXPECT_EQ(row.data(CanvasManager::fractionRole).toDouble(), 0.0);
}

TEST_F(CanvasManagerTest, EachAppendIsOneInsertedRowWithItsOwnTime) {
    QSignalSpy inserts(&canvas, &QAbstractItemModel::rowsInserted);
    canvas.addStatus("first", Kind::info);
    loop.advanceBy(std::chrono::seconds(90));
    canvas.addStatus("second", Kind::error);
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_EQ(canvas.elements()[1].timestamp - canvas.elements()[0].timestamp,
              std::chrono::seconds(90));
    EXPECT_NE(canvas.index(0).data(CanvasManager::timeRole),
              canvas.index(1).data(CanvasManager::timeRole));
    EXPECT_EQ(canvas.index(1).data(CanvasManager::statusRole).toString(), "error");
}

TEST_F(CanvasManagerTest, AnActionButtonReachesTheInstalledHandlerOnly) {
    canvas.performAction("nobody");  // no handler: nothing
    std::vector<std::string> pressed;
    canvas.setOnAction([&](const std::string& identifier) { pressed.push_back(identifier); });
    canvas.performAction("ask-coach:menus");
    EXPECT_EQ(pressed, std::vector<std::string>{"ask-coach:menus"});
}

}  // namespace
}  // namespace qivra::editor
