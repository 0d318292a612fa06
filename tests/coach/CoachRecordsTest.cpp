#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "coach/core/CoachConversation.h"
#include "coach/core/CoachJson.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace tovira {
namespace {

using nlohmann::json;

CoachLesson sampleLesson() {
    return {
        CoachLesson::Style::success,
        "Make a hotkey",
        std::nullopt,
        std::nullopt,
        {CoachLesson::Block::stepGroup({"Steps",
                                        {{"Open the editor", CoachLesson::Line::Kind::numbered},
                                         {"Any shortcut works", CoachLesson::Line::Kind::bullet}}}),
         CoachLesson::Block::callout(
             {"Check", "Press it once.", CoachLesson::Callout::Tone::verification}),
         CoachLesson::Block::text("That is all.")},
        {"What next?"},
        CoachLesson::CanvasPoster{"Poster", {"one", "two"}, std::nullopt}};
}

TEST(CoachLessonJson, AbsentOptionalsStayAbsentAndRoundTrip) {
    const CoachLesson lesson = sampleLesson();
    const json encoded = lesson;
    EXPECT_FALSE(encoded.contains("subtitle"));
    EXPECT_FALSE(encoded.contains("summary"));
    EXPECT_FALSE(encoded["canvasPoster"].contains("verification"));
    EXPECT_EQ(encoded["blocks"][0]["type"], "stepGroup");
    EXPECT_EQ(encoded["blocks"][0]["stepGroup"]["lines"][0]["kind"], "numbered");
    EXPECT_EQ(encoded["blocks"][2], json({{"type", "text"}, {"text", "That is all."}}));
    EXPECT_EQ(decodeValue<CoachLesson>(encoded), lesson);

    CoachLesson reordered = lesson;
    std::swap(reordered.blocks[0], reordered.blocks[2]);
    EXPECT_NE(reordered, lesson);
}

TEST(CoachLessonJson, BlocksReadOnlyThePayloadTheirTypeNames) {
    const json text = {{"type", "text"}, {"text", "para"}, {"callout", 5}};
    EXPECT_EQ(decodeValue<CoachLesson::Block>(text), CoachLesson::Block::text("para"));
    const json calloutWithoutPayload = {{"type", "callout"}, {"text", "para"}};
    EXPECT_THROW(decodeValue<CoachLesson::Block>(calloutWithoutPayload), DecodingError);
}

TEST(CoachLessonJson, NamesOutsideTheListsFailTheWholeLesson) {
    for (const auto& [pointer, value] :
         std::vector<std::pair<std::string, json>>{{"/style", "Info"},
                                                   {"/blocks/1/callout/tone", "Tip"},
                                                   {"/blocks/0/stepGroup/lines/0/kind", "ordered"},
                                                   {"/suggestions", "What next?"},
                                                   {"/title", 7}}) {
        json encoded = sampleLesson();
        encoded[json::json_pointer(pointer)] = value;
        EXPECT_THROW(decodeValue<CoachLesson>(encoded), DecodingError) << pointer;
    }
}

class CoachRecordsTest : public ::testing::Test {
protected:
    qivra::platform::VirtualTimeLoop clock;
};

TEST_F(CoachRecordsTest, MessageWritesIdsUpperCaseDatesSince2001AndNoAbsentKeys) {
    const auto message =
        CoachMessage::make(CoachMessage::Role::user, "Hi", std::nullopt, std::nullopt, clock);
    const json encoded = message;
    const std::string id = encoded["id"];
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, message.id.uuidString());
    EXPECT_EQ(id.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(id[14], '4');
    // The virtual clock starts at 2026-01-01 00:00:00 UTC.
    EXPECT_DOUBLE_EQ(encoded["timestamp"].get<double>(), 788918400.0);
    EXPECT_FALSE(encoded.contains("card"));
    EXPECT_FALSE(encoded.contains("lesson"));
    EXPECT_EQ(decodeValue<CoachMessage>(encoded), message);
}

TEST_F(CoachRecordsTest, MessageReadsNullCardAsAbsentAndLowerCaseIds) {
    const json object = {{"id", "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"},
                         {"role", "assistant"},
                         {"content", "ok"},
                         {"card", nullptr},
                         {"timestamp", 1.5},
                         {"unknownKey", true}};
    const auto message = decodeValue<CoachMessage>(object);
    EXPECT_FALSE(message.card.has_value());
    EXPECT_EQ(message.id.uuidString(), "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");
    EXPECT_EQ(message.role, CoachMessage::Role::assistant);
}

TEST_F(CoachRecordsTest, WrongRawValuesAndTypesFailTheWholeRecord) {
    const json good =
        CoachMessage::make(CoachMessage::Role::user, "Hi", std::nullopt, std::nullopt, clock);
    for (const auto& [key, value] : std::vector<std::pair<std::string, json>>{
             {"role", "User"},
             {"role", 1},
             {"id", "not-a-uuid"},
             {"timestamp", "yesterday"},
             {"timestamp", true},
             {"content", nullptr},
             {"card", json{{"style", "Info"},
                           {"title", "t"},
                           {"sections", json::array()},
                           {"suggestions", json::array()}}}}) {
        json broken = good;
        broken[key] = value;
        EXPECT_THROW(decodeValue<CoachMessage>(broken), DecodingError) << key << "=" << value;
    }
}

TEST_F(CoachRecordsTest, CardsOmitAbsentSubtitleAndCompareSuggestionOrder) {
    const CoachCard card{CoachCard::Style::warning,
                         "Title",
                         std::nullopt,
                         {{"Section", {"a", "b"}}},
                         {"one", "two"}};
    const json encoded = card;
    EXPECT_FALSE(encoded.contains("subtitle"));
    EXPECT_EQ(encoded["style"], "warning");
    EXPECT_EQ(decodeValue<CoachCard>(encoded), card);
    CoachCard swapped = card;
    std::swap(swapped.suggestions[0], swapped.suggestions[1]);
    EXPECT_NE(swapped, card);
}

TEST_F(CoachRecordsTest, ConversationAppendMovesOnlyUpdatedAt) {
    auto conversation = CoachConversation::make("Conversation 1", clock);
    const auto created = conversation.createdAt;
    clock.advanceBy(qivra::platform::seconds(5));
    conversation.append(
        CoachMessage::make(CoachMessage::Role::user, "first", std::nullopt, std::nullopt, clock),
        clock);
    conversation.append(CoachMessage::make(CoachMessage::Role::assistant, "second", std::nullopt,
                                           sampleLesson(), clock),
                        clock);
    EXPECT_EQ(conversation.createdAt, created);
    EXPECT_EQ(conversation.updatedAt, created + qivra::platform::seconds(5));
    EXPECT_EQ(conversation.messages.back().content, "second");

    json encoded = conversation;
    EXPECT_EQ(decodeValue<CoachConversation>(encoded), conversation);
    encoded["extra"] = "ignored";
    EXPECT_NO_THROW(decodeValue<CoachConversation>(encoded));
    encoded.erase("updatedAt");
    EXPECT_THROW(decodeValue<CoachConversation>(encoded), DecodingError);
}

TEST_F(CoachRecordsTest, OneBadLessonFailsItsConversation) {
    auto conversation = CoachConversation::make("c", clock);
    conversation.append(
        CoachMessage::make(CoachMessage::Role::assistant, "x", std::nullopt, sampleLesson(), clock),
        clock);
    json encoded = conversation;
    encoded["messages"][0]["lesson"]["style"] = "SUCCESS";
    EXPECT_THROW(decodeValue<CoachConversation>(encoded), DecodingError);
}

TEST(CoachJsonNumbers, IntegersAreStrict) {
    EXPECT_EQ(decodeValue<int>(json(4096.0)), 4096);
    EXPECT_THROW(decodeValue<int>(json(4096.5)), DecodingError);
    EXPECT_THROW(decodeValue<int>(json(1e20)), DecodingError);
    EXPECT_THROW(decodeValue<int>(json(std::uint64_t{1} << 40)), DecodingError);
    EXPECT_THROW(decodeValue<int>(json(true)), DecodingError);
    EXPECT_THROW(decodeValue<double>(json(true)), DecodingError);
}

}  // namespace
}  // namespace tovira
