#include <gtest/gtest.h>

#include <cmath>

#include "models/EntityID.h"
#include "models/json/Fields.h"

namespace qivra {
namespace {

// A small record and payload enumeration, shaped like the model's own.
struct Target {
    enum class Kind { Shortcut, Separator };
    Kind kind = Kind::Separator;
    EntityID shortcut;
    friend bool operator==(const Target&, const Target&) = default;
};

void encodeFields(coding::Fields& out, const Target& target) {
    if (target.kind == Target::Kind::Shortcut)
        out.putCase("shortcut", target.shortcut);
    else
        out.putCase("separator");
}

// Records of the model get this from Fields.h by lookup in their namespace.
void to_json(Json& out, const Target& target) {
    coding::Fields fields(out);
    encodeFields(fields, target);
}

void from_json(const Json& in, Target& target) {
    const auto name = coding::payloadCase(in, {"shortcut", "separator"});
    if (name == "shortcut") {
        target = {Target::Kind::Shortcut, coding::payload<EntityID>(in, name)};
    } else {
        coding::expectPayloadless(in, name);
        target = {};
    }
}

struct Sample {
    std::string name;
    int count = 3;
    std::optional<std::string> icon;
    float pause = 0;
    std::vector<Target> targets;
    friend bool operator==(const Sample&, const Sample&) = default;
};

void to_json(Json& out, const Sample& sample) {
    out = Json::object();
    coding::put(out, "name", sample.name);
    coding::put(out, "count", sample.count);
    coding::putIfPresent(out, "icon", sample.icon);
    coding::put(out, "pause", sample.pause);
    coding::put(out, "targets", sample.targets);
}

void from_json(const Json& in, Sample& sample) {
    sample.name = coding::required<std::string>(in, "name");
    sample.count = coding::withDefault(in, "count", 3);
    sample.icon = coding::ifPresent<std::string>(in, "icon");
    sample.pause = coding::withDefault(in, "pause", 0.0f);
    sample.targets = coding::withDefault(in, "targets", std::vector<Target>{});
}

Sample readSample(const std::string& text) {
    return coding::decodeValue<Sample>(Json::parse(text));
}

std::string failure(const std::string& text) {
    try {
        readSample(text);
    } catch (const DecodingError& error) {
        return error.what();
    }
    return "read succeeded";
}

TEST(CodingTest, MissingOrNullOptionalKeysTakeTheirDefaults) {
    const Sample sample = readSample(R"({"name":"A","count":null,"unknown":[1]})");
    EXPECT_EQ(sample, (Sample{"A", 3, std::nullopt, 0, {}}));
    const Json written = coding::encode(sample);
    EXPECT_FALSE(written.contains("icon"));
    EXPECT_FALSE(written.contains("unknown"));
    EXPECT_EQ(readSample(written.dump()), sample);
}

TEST(CodingTest, FailuresNameWhereTheyHappened) {
    EXPECT_EQ(failure(R"({})"), R"(name: No value associated with key "name".)");
    EXPECT_EQ(failure(R"({"name":null})"), R"(name: No value associated with key "name".)");
    EXPECT_EQ(failure(R"({"name":"A","count":"3"})"),
              "count: Expected to decode integer but found string instead.");
    EXPECT_EQ(failure(R"({"name":"A","count":2147483648})"),
              "count: Parsed JSON number <2147483648> does not fit in integer.");
    EXPECT_EQ(failure(R"({"name":"A","targets":[{"separator":{}},{"shortcut":{"_0":{}}}]})"),
              R"(targets[1].shortcut._0.rawValue: No value associated with key "rawValue".)");
    EXPECT_EQ(failure("[]"), "Expected to decode dictionary but found array instead.");
}

TEST(CodingTest, PayloadEnumerationsNeedExactlyOneCaseKey) {
    const std::string invalid = "Invalid number of keys found, expected one.";
    for (const char* target :
         {R"({"shortcut":{"_0":{"rawValue":1}},"separator":{}})", R"({})", R"({"other":{}})"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(failure(std::string(R"({"name":"A","targets":[)") + target + "]}"),
                  "targets[0]: " + invalid);
    }
    const Sample sample =
        readSample(R"({"name":"A","targets":[{"shortcut":{"_0":{"rawValue":12}},"note":1},
                                        {"separator":{"ignored":true}}]})");
    ASSERT_EQ(sample.targets.size(), 2u);
    EXPECT_EQ(sample.targets[0].shortcut, EntityID(12));
    EXPECT_EQ(coding::encode(sample.targets[0]).dump(), R"({"shortcut":{"_0":{"rawValue":12}}})");
    EXPECT_EQ(coding::encode(sample.targets[1]).dump(), R"({"separator":{}})");
    EXPECT_NE(failure(R"({"name":"A","targets":[{"separator":1}]})"), "read succeeded");
}

TEST(CodingTest, FloatsPrintTheirShortestText) {
    Sample sample{"A", 1, "icon", 0.1f, {}};
    const std::string text = coding::encode(sample).dump();
    EXPECT_NE(text.find(R"("pause":0.1,)"), std::string::npos) << text;
    EXPECT_EQ(readSample(text).pause, 0.1f);
    EXPECT_THROW(coding::encode(std::nanf("")), EncodingError);
    EXPECT_THROW(coding::encode(-HUGE_VAL), EncodingError);
    EXPECT_NE(failure(R"({"name":"A","pause":1e39})"), "read succeeded");
    // The largest float prints as 3.4028235e+38, a little above it, and reads back.
    sample.pause = std::numeric_limits<float>::max();
    EXPECT_EQ(readSample(coding::encode(sample).dump()).pause, std::numeric_limits<float>::max());
    EXPECT_NE(failure(R"({"name":"A","pause":3.4028236e38})"), "read succeeded");
}

TEST(CodingTest, BytesAreStrictBase64) {
    for (const Bytes& bytes :
         {Bytes{}, Bytes{'a'}, Bytes{'a', 'b'}, Bytes{'a', 'b', 'c'}, Bytes{0, 255, 128, 7}}) {
        EXPECT_EQ(coding::decodeValue<Bytes>(coding::encode(bytes)), bytes);
    }
    EXPECT_EQ(coding::encode(Bytes{'a', 'b', 'c', 'd'}), "YWJjZA==");
    for (const char* bad : {"YWJjZA=", "YW=j", "YWJj ", "Y*Jj", "====", "YWJjZ==="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(coding::decodeValue<Bytes>(Json(bad)), DecodingError);
    }
}

TEST(CodingTest, ParsingBoundsNestingAndReportsSyntaxErrors) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_THROW(coding::parseJson(deep), DecodingError);
    EXPECT_NO_THROW(coding::parseJson(std::string(200, '[') + std::string(200, ']')));
    // Brackets inside texts, also after escaped quotes, do not count.
    EXPECT_EQ(coding::parseJson(R"(["\"[[[", "]]"])", 1).size(), 2u);
    EXPECT_THROW(coding::parseJson("{\"a\":"), DecodingError);
    EXPECT_THROW(coding::parseJson("\"\xff\""), DecodingError);
}

}  // namespace
}  // namespace qivra
