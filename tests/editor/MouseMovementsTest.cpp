#include <gtest/gtest.h>

#include "editor/action-editors/MouseMovements.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"
#include "tests/editor/CountedData.h"

namespace qivra::editor {
namespace {

using Dict = AnyCodable::Dictionary;

struct MouseForm : testing::CountedData {
    explicit MouseForm(ActionData initial) : CountedData{std::move(initial)} {}
    MouseMovements movements{binding()};
};

MouseMovement parsed(const Dict& stored) {
    MouseForm form{{}};
    auto movement = form.movements.parseMovement(stored);
    EXPECT_TRUE(movement.has_value());
    return movement.value_or(MouseMovement{});
}

void expectMovement(const MouseMovement& m, std::int64_t type, double x, double y,
                    const std::string& origin, double pause) {
    EXPECT_EQ(m.moveType, type);
    EXPECT_EQ(m.x, x);
    EXPECT_EQ(m.y, y);
    EXPECT_EQ(m.origin, origin);
    EXPECT_EQ(m.pauseAfter, pause);
}

TEST(MouseMovements, OlderMovementsReadAsTheCommandRunsThem) {
    expectMovement(
        parsed({{"Type", 3}, {"XValue", 10}, {"YValue", 20}, {"Origin", 2}, {"Pause", 0.5}}), 5, 10,
        20, "BR", 0.5);
    EXPECT_EQ(parsed({{"moveType", 5}, {"Type", 1}}).moveType, 4);
    EXPECT_EQ(parsed({{"moveType", 5}, {"XValue", 1}}).moveType, 4);
    EXPECT_EQ(parsed({{"moveType", 0}, {"Origin", 7}}).origin, "BL");
    EXPECT_EQ(parsed({{"moveType", 0}, {"Origin", -1}}).origin, "TL");
    EXPECT_EQ(parsed({{"moveType", 0}, {"origin", "topLeft"}}).origin, "topLeft");
    // As the command reads them: an older position given as text counts, a
    // missing pause is the command's own, and a wheel amount is the amount.
    EXPECT_EQ(parsed({{"Type", 3}, {"XValue", "12"}}).x, 12);
    EXPECT_EQ(parsed({{"moveType", 5}, {"x", "12"}}).x, 0);
    EXPECT_EQ(parsed({{"moveType", 5}, {"x", 12}}).x, 12);
    EXPECT_EQ(parsed({{"moveType", 5}}).pauseAfter, plugins::MousePlugin::defaultPause);
    EXPECT_EQ(parsed({{"moveType", 12}, {"x", 1.0}, {"Wheel", 6}}).x, 6);
    EXPECT_EQ(parsed({{"moveType", 11}, {"wheel", -2}}).x, -2);
    EXPECT_EQ(parsed({{"moveType", 5}, {"x", 1.0}, {"Wheel", 6}}).x, 1);

    MouseForm form{{}};
    EXPECT_FALSE(form.movements.parseMovement(Dict{}));
    EXPECT_FALSE(form.movements.parseMovement(AnyCodable(3)));
    EXPECT_FALSE(form.movements.parseMovement(Dict{{"moveType", "x"}, {"x", 1}}));
}

TEST(MouseMovements, SavingAfterAnotherEditKeepsWhatAnOlderMovementRuns) {
    MouseForm form{
        {{"coordSystem", 1},
         {"movements", AnyCodable::Array{Dict{{"Type", 7}, {"Wheel", 4}, {"XValue", "30"}},
                                         Dict{{"moveType", 0}}}}}};
    form.movements.normalizeCommand();
    ASSERT_EQ(form.movements.movements().size(), 2u);
    auto second = form.movements.movements()[1];
    second.x = 99;
    form.movements.replaceMovement(1, second);

    // The older scroll movement still scrolls 4 lines, as it did before.
    const auto& list = *form.data.at("movements").arrayIf();
    const auto before =
        plugins::MousePlugin::movement(Dict{{"Type", 7}, {"Wheel", 4}, {"XValue", "30"}});
    const auto after = plugins::MousePlugin::movement(list[0]);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->type, before->type);
    EXPECT_EQ(after->wheel.value_or(static_cast<std::int64_t>(after->x)), *before->wheel);
    EXPECT_EQ(after->pause, before->pause);
    EXPECT_EQ(plugins::MousePlugin::movement(list[1])->x, 99);
}

TEST(MouseMovements, SavingWritesTheListTheFirstMovementAndTheSystem) {
    MouseForm form{{{"coordSystem", 1},
                    {"actionType", 1},
                    {"subAction", "screen"},
                    {"movements", AnyCodable::Array{}}}};
    form.movements.normalizeCommand();
    EXPECT_EQ(form.writes, 0);
    form.movements.addMovement(6);
    EXPECT_EQ(form.movements.selectedIndex(), 0u);
    EXPECT_EQ(
        form.data.at("movements"),
        AnyCodable(AnyCodable::Array{
            Dict{{"moveType", 6}, {"x", 0.0}, {"y", 0.0}, {"origin", "TL"}, {"pauseAfter", 0.2}}}));
    EXPECT_EQ(form.data.at("moveType"), AnyCodable(6));
    EXPECT_EQ(form.data.at("Origin"), AnyCodable(0));

    form.movements.deleteSelectedMovement();
    EXPECT_EQ(form.data.at("movements"), AnyCodable(AnyCodable::Array{}));
    EXPECT_EQ(form.data.at("moveType"), AnyCodable(6));
    // Shown again, the top-level copies come back as one movement.
    MouseForm again{form.data};
    again.movements.normalizeCommand();
    ASSERT_EQ(again.movements.movements().size(), 1u);
    expectMovement(again.movements.movements()[0], 6, 0, 0, "TL", 0.2);
}

TEST(MouseMovements, OlderSingleActionsBecomeMovements) {
    struct Case {
        const char* subAction;
        std::size_t count;
        std::int64_t type;
    };
    for (const auto& c :
         {Case{"Click", 0, 0}, Case{"click", 1, 0}, Case{"scroll", 1, 12}, Case{"drag", 1, 6}}) {
        MouseForm form{{{"subAction", c.subAction}}};
        form.movements.normalizeCommand();
        ASSERT_EQ(form.movements.movements().size(), c.count) << c.subAction;
        if (c.count) {
            EXPECT_EQ(form.movements.movements()[0].moveType, c.type);
        }
        EXPECT_EQ(form.data.at("subAction"), AnyCodable(c.subAction));
    }
}

TEST(MouseMovements, NormalisingFollowsTheResolvedCoordinateSystem) {
    MouseForm named{{{"coordSystem", 2}, {"subAction", "screen"}}};
    named.movements.normalizeCommand();
    EXPECT_EQ(named.data,
              (ActionData{{"coordSystem", 1}, {"actionType", 1}, {"subAction", "screen"}}));

    MouseForm agreeing{{{"coordSystem", 3}}};
    agreeing.movements.normalizeCommand();
    EXPECT_EQ(agreeing.writes, 0);

    MouseForm older{{{"Action", 2}, {"subAction", "mainWindow"}}};
    older.movements.normalizeCommand();
    EXPECT_EQ(older.data.at("coordSystem"), AnyCodable(2));
    EXPECT_EQ(older.data.at("subAction"), AnyCodable("mainWindow"));

    MouseForm missing{{{"Action", 3}}};
    missing.movements.normalizeCommand();
    EXPECT_EQ(missing.data.at("subAction"), AnyCodable("focus"));
}

TEST(MouseMovements, ASecondListUnderTheOlderKeyIsShownWhenTheCurrentOneIsEmpty) {
    MouseForm form{{{"coordSystem", 1},
                    {"movements", AnyCodable::Array{}},
                    {"Movement", AnyCodable::Array{Dict{{"moveType", 2}}}}}};
    form.movements.normalizeCommand();
    ASSERT_EQ(form.movements.movements().size(), 1u);
    EXPECT_EQ(form.movements.movements()[0].moveType, 2);
}

}  // namespace
}  // namespace qivra::editor
