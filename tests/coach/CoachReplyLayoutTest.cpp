#include <gtest/gtest.h>

#include "coach/views/CoachMessageListModel.h"
#include "coach/views/CoachReplyLayout.h"
#include "coach/views/CoachViewValues.h"

namespace tovira {
namespace {

TEST(CoachReplyLayoutTest, DetailLinesNestUnderNumberedLinesThatEndInAColonOrSpeakOfChoosing) {
    struct Case {
        std::vector<std::string> details;
        std::vector<CoachDetailLine> lines;
    };
    const Case cases[] = {
        {{"1. Open the menu:", "- a", "- b", "2. Click Save", "- c"},
         {{"1. Open the menu:", 0, true},
          {"- a", 1, false},
          {"- b", 1, false},
          {"2. Click Save", 0, true},
          {"- c", 0, false}}},
        {{"  2. choose a file", "- x"}, {{"  2. choose a file", 0, true}, {"- x", 1, false}}},
        {{"choose a file", "- x"}, {{"choose a file", 0, false}, {"- x", 0, false}}},
        {{"- before", "1. CHOOSE one", "after"},
         {{"- before", 0, false}, {"1. CHOOSE one", 0, true}, {"after", 1, false}}},
        {{"- a bullet:", "- next"}, {{"- a bullet:", 0, false}, {"- next", 0, false}}},
        {{"1.no space", "x"}, {{"1.no space", 0, false}, {"x", 0, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detailLines(c.details), c.lines) << c.details.front();
}

TEST(CoachReplyLayoutTest, TwoStepSectionsAreAProcedureNumberedByPositionOtherwiseParagraphs) {
    const CoachReplyLayout one = layoutReply("Intro\n\nStep 1: Open it");
    EXPECT_TRUE(one.steps.empty());
    EXPECT_FALSE(one.paragraphs.empty());

    const CoachReplyLayout procedure =
        layoutReply("Step 3: Open *Settings* now\nStep 7: Click `Save`");
    ASSERT_EQ(procedure.steps.size(), 2u);
    EXPECT_FALSE(procedure.intro);
    EXPECT_EQ(procedure.steps[0].badge, 1);
    EXPECT_EQ(procedure.steps[1].badge, 2);
    EXPECT_EQ(procedure.steps[0].title.plainText, "Open Settings now");
    EXPECT_NE(procedure.steps[1].title.richText.find("<code>Save</code>"), std::string::npos);
    EXPECT_TRUE(procedure.paragraphs.empty());

    const CoachReplyLayout paragraphs = layoutReply("First **one**.\n\nSecond <b>two</b>.");
    ASSERT_EQ(paragraphs.paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs.plainText(), "First one.\n\nSecond <b>two</b>.");
}

CoachLesson lessonWithCalloutAndTwoGroups() {
    CoachLesson lesson;
    lesson.title = "Set up *speech*";
    lesson.subtitle = "";
    lesson.blocks = {
        CoachLesson::Block::callout(
            {"Tip", "Use **Ctrl+Return**", CoachLesson::Callout::Tone::tip}),
        CoachLesson::Block::stepGroup({"Open",
                                       {{"1. Choose a voice", CoachLesson::Line::Kind::numbered},
                                        {"Alex", CoachLesson::Line::Kind::bullet}}}),
        CoachLesson::Block::stepGroup(
            {"Save",
             {{"Done:", CoachLesson::Line::Kind::bullet}, {"x", CoachLesson::Line::Kind::bullet}}}),
    };
    return lesson;
}

TEST(CoachReplyLayoutTest, LessonsNumberBlocksByPositionAndNestOnlyUnderNumberedLines) {
    const QVariantMap lesson = lessonValue(lessonWithCalloutAndTwoGroups());
    const QVariantList blocks = lesson["blocks"].toList();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].toMap()["kind"].toString(), QStringLiteral("callout"));
    EXPECT_EQ(blocks[1].toMap()["badge"].toInt(), 2);
    EXPECT_EQ(blocks[2].toMap()["badge"].toInt(), 3);
    EXPECT_EQ(blocks[1].toMap()["lines"].toList()[1].toMap()["nestLevel"].toInt(), 1);
    EXPECT_EQ(blocks[2].toMap()["lines"].toList()[1].toMap()["nestLevel"].toInt(), 0);
    EXPECT_EQ(lesson["title"].toMap()["plain"].toString(), QStringLiteral("Set up *speech*"))
        << "titles are verbatim";
    EXPECT_FALSE(lesson["subtitle"].isValid()) << "an empty subtitle is not shown";
    EXPECT_FALSE(lesson["hasPoster"].toBool());
}

TEST(CoachReplyLayoutTest, ABubbleShowsTheLessonBeforeTheCardAndCardItemsKeepTheirAsterisks) {
    CoachCard card;
    card.title = "Seen";
    card.sections = {{"Items", {"*starred* <b>"}}};
    struct Case {
        CoachMessage::Role role;
        bool lesson;
        bool card;
        const char* kind;
    };
    const Case cases[] = {
        {CoachMessage::Role::assistant, true, true, "lesson"},
        {CoachMessage::Role::assistant, false, true, "card"},
        {CoachMessage::Role::assistant, false, false, "assistant"},
        {CoachMessage::Role::user, true, true, "user"},
        {CoachMessage::Role::system, false, true, "user"},
    };
    for (const auto& c : cases) {
        CoachMessage message;
        message.role = c.role;
        if (c.lesson) message.lesson = lessonWithCalloutAndTwoGroups();
        if (c.card) message.card = card;
        EXPECT_EQ(coachContentKind(message).toStdString(), c.kind);
    }
    CoachMessageListModel model;
    CoachMessage system;
    system.role = CoachMessage::Role::system;
    system.content = "Key *saved*";
    CoachMessage withCard;
    withCard.role = CoachMessage::Role::assistant;
    withCard.card = card;
    model.setMessages({system, withCard}, false);
    const QModelIndex first = model.index(0, 0);
    EXPECT_TRUE(model.data(first, CoachMessageListModel::leadingRole).toBool());
    EXPECT_TRUE(model.data(first, CoachMessageListModel::avatarRole).toString().isEmpty());
    EXPECT_EQ(model.data(first, CoachMessageListModel::plainTextRole).toString(),
              QStringLiteral("Key *saved*"));
    const QVariantMap shown =
        model.data(model.index(1, 0), CoachMessageListModel::cardRole).toMap();
    const QVariantMap item = shown["sections"].toList()[0].toMap()["items"].toList()[0].toMap();
    EXPECT_EQ(item["plain"].toString(), QStringLiteral("*starred* <b>"));
    EXPECT_TRUE(item["rich"].toString().contains(QStringLiteral("*starred* &lt;b&gt;")));
}

}  // namespace
}  // namespace tovira
