#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/AnyCodable.h"

namespace qivra {
namespace {

using Kind = AnyCodable::Kind;

AnyCodable read(const char* text) {
    return coding::decodeValue<AnyCodable>(Json::parse(text));
}

TEST(AnyCodableTest, ReadsEachJsonKindInOrder) {
    struct Case {
        const char* json;
        Kind kind;
    };
    for (const auto& [json, kind] : std::initializer_list<Case>{
             {"7", Kind::Int},
             {"true", Kind::Bool},
             {"7.5", Kind::Double},
             {R"("7")", Kind::String},
             {R"([1,"a"])", Kind::Array},
             {R"({"k":null})", Kind::Dictionary},
             {"null", Kind::Null},
             {"9223372036854775807", Kind::Int},
             {"18446744073709551615", Kind::Double},
         }) {
        SCOPED_TRACE(json);
        EXPECT_EQ(read(json).kind(), kind);
    }
    EXPECT_EQ(read(R"([1,"a"])"), AnyCodable(AnyCodable::Array{1, "a"}));
    EXPECT_EQ(read(R"({"k":null})"), AnyCodable(AnyCodable::Dictionary{{"k", nullptr}}));
    EXPECT_EQ(read("18446744073709551615").doubleValue(), 18446744073709551615.0);
}

TEST(AnyCodableTest, DataIsWrittenAsBase64AndReadsBackAsText) {
    const AnyCodable data(Bytes{'a', 'b', 'c'});
    const Json written = coding::encode(data);
    EXPECT_EQ(written, "YWJj");
    EXPECT_EQ(coding::decodeValue<AnyCodable>(written), AnyCodable("YWJj"));
}

TEST(AnyCodableTest, NonFiniteDoublesCannotBeWritten) {
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(coding::encode(AnyCodable(bad)), EncodingError);
        EXPECT_THROW(coding::encode(AnyCodable(AnyCodable::Array{1, bad})), EncodingError);
    }
}

TEST(AnyCodableTest, NestedValuesRoundTrip) {
    const AnyCodable value(AnyCodable::Dictionary{
        {"list", AnyCodable::Array{1, -2.5, true, "x", nullptr}},
        {"inner", AnyCodable::Dictionary{{"n", std::int64_t{-9223372036854775807 - 1}}}},
    });
    EXPECT_EQ(coding::decodeValue<AnyCodable>(Json::parse(coding::encode(value).dump())), value);
}

TEST(AnyCodableTest, IntegerView) {
    struct Case {
        AnyCodable value;
        std::optional<std::int64_t> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [value, expected] : std::initializer_list<Case>{
             {"+12", 12},
             {"-0", 0},
             {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
             {" 12", std::nullopt},
             {"12a", std::nullopt},
             {"1.0", std::nullopt},
             {"", std::nullopt},
             {"+", std::nullopt},
             {"9223372036854775808", std::nullopt},
             {1e19, std::nullopt},
             {-9.2233720368547758e18, std::numeric_limits<std::int64_t>::min()},
             {inf, std::nullopt},
             {nan, std::nullopt},
             {-9.5, -9},
             {2.9, 2},
             {false, 0},
             {true, 1},
             {nullptr, std::nullopt},
             {AnyCodable::Array{}, std::nullopt},
         }) {
        SCOPED_TRACE(coding::encode(value.stringValue().value_or("")).dump());
        EXPECT_EQ(value.intValue(), expected);
    }
}

TEST(AnyCodableTest, OtherViewsDoNotConvertAcrossKinds) {
    EXPECT_EQ(AnyCodable("1.5").doubleValue(), std::nullopt);
    EXPECT_EQ(AnyCodable(3).doubleValue(), 3.0);
    EXPECT_EQ(AnyCodable(true).doubleValue(), 1.0);
    EXPECT_EQ(AnyCodable(1.0).boolValue(), std::nullopt);
    EXPECT_EQ(AnyCodable(-3).boolValue(), true);
    EXPECT_EQ(AnyCodable(0).boolValue(), false);
    EXPECT_EQ(AnyCodable(5).stringValue(), std::nullopt);
    EXPECT_EQ(AnyCodable("abc").dataValue(), std::nullopt);
}

TEST(AnyCodableTest, FromPlainValuesFollowsTheNumberRules) {
    using Plain = PlainValue;
    EXPECT_EQ(AnyCodable::from(Plain{true}), AnyCodable(true));
    EXPECT_EQ(AnyCodable::from(Plain{2.0}), AnyCodable(2));
    EXPECT_EQ(AnyCodable::from(Plain{3.5}), AnyCodable(3.5));
    EXPECT_EQ(AnyCodable::from(Plain{1e30}).kind(), Kind::Double);
    EXPECT_EQ(AnyCodable::from(Plain{std::numeric_limits<double>::quiet_NaN()}).kind(),
              Kind::Double);
    EXPECT_TRUE(AnyCodable::from(Plain{Plain::Date{}}).isNull());
    const Plain nested{Plain::Map{
        {"a",
         Plain{Plain::Array{Plain{std::string("x")}, Plain{Bytes{1, 2}}, Plain{Plain::Null{}}}}}}};
    const AnyCodable converted = AnyCodable::from(nested);
    EXPECT_EQ(
        converted,
        AnyCodable(AnyCodable::Dictionary{{"a", AnyCodable::Array{"x", Bytes{1, 2}, nullptr}}}));
    EXPECT_EQ(converted.toAny(), nested);
}

TEST(AnyCodableTest, EqualityAndHashFollowKindAndPayload) {
    std::hash<AnyCodable> hash;
    EXPECT_NE(AnyCodable(1), AnyCodable(1.0));
    EXPECT_NE(AnyCodable(1), AnyCodable(true));
    EXPECT_NE(AnyCodable(std::numeric_limits<double>::quiet_NaN()),
              AnyCodable(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(AnyCodable(0.0), AnyCodable(-0.0));
    EXPECT_EQ(hash(AnyCodable(0.0)), hash(AnyCodable(-0.0)));

    AnyCodable::Dictionary first;
    first["a"] = 1;
    first["b"] = "two";
    AnyCodable::Dictionary second;
    second["b"] = "two";
    second["a"] = 1;
    EXPECT_EQ(AnyCodable(first), AnyCodable(second));
    EXPECT_EQ(hash(AnyCodable(first)), hash(AnyCodable(second)));
    EXPECT_NE(hash(AnyCodable(AnyCodable::Array{1, 2})), hash(AnyCodable(AnyCodable::Array{2, 1})));
}

}  // namespace
}  // namespace qivra
