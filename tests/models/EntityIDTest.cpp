#include <gtest/gtest.h>

#include <unordered_set>

#include "models/EntityID.h"

namespace qivra {
namespace {

TEST(EntityIDTest, ReadsTheWholeUnsigned32BitRange) {
    EXPECT_EQ(Json::parse(R"({"rawValue":0})").get<EntityID>(), EntityID(0));
    EXPECT_EQ(Json::parse(R"({"rawValue":4294967295,"other":1})").get<EntityID>().rawValue,
              4294967295u);
}

TEST(EntityIDTest, RejectsWhatIsNoIdentifier) {
    for (const char* text : {R"({"rawValue":-1})", R"({"rawValue":4294967296})",
                             R"({"rawValue":"5"})", R"({"rawValue":1.5})", R"({})", "5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(coding::decodeValue<EntityID>(Json::parse(text)), DecodingError);
    }
}

TEST(EntityIDTest, WritesOneKeyAndDescribesInDecimal) {
    EXPECT_EQ(coding::encode(EntityID(7)).dump(), R"({"rawValue":7})");
    EXPECT_EQ(EntityID(42).description(), "42");
    std::unordered_set<EntityID> ids{1, 2, 1};
    EXPECT_EQ(ids.size(), 2u);
}

}  // namespace
}  // namespace qivra
