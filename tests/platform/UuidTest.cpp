#include "platform/random/Uuid.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <unordered_set>

#include "platform/random/SecureRandom.h"

namespace qivra::platform {
namespace {

TEST(UuidTest, RandomIdentifiersAreVersion4AndDistinct) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        Uuid uuid = Uuid::random();
        EXPECT_TRUE(std::regex_match(uuid.uuidString(), form)) << uuid.uuidString();
        EXPECT_TRUE(seen.insert(uuid).second);
    }
    // Made together, from one read of the source.
    const auto batch = Uuid::random(200);
    ASSERT_EQ(batch.size(), 200u);
    for (const auto& uuid : batch) {
        EXPECT_TRUE(std::regex_match(uuid.uuidString(), form)) << uuid.uuidString();
        EXPECT_TRUE(seen.insert(uuid).second);
    }
    EXPECT_TRUE(Uuid::random(0).empty());
}

TEST(UuidTest, TextFormRoundTripsInEitherCase) {
    auto lower = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::fromString(lower->uuidString()), lower);
    EXPECT_EQ(lower->bytes()[0], 0xE6);
    EXPECT_EQ(lower->bytes()[15], 0x5F);
}

TEST(UuidTest, RejectsAnythingButTheStandardForm) {
    for (const char* text :
         {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
          "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
          "E621E1F8-C36C4-95A-93FC-0C247A3E6E5F", " E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Uuid::fromString(text));
    }
}

TEST(UuidTest, JsonIsTheText) {
    const Uuid uuid = *Uuid::fromString("00000000-0000-4000-8000-0000000000FF");
    nlohmann::json json = uuid;
    EXPECT_EQ(json, "00000000-0000-4000-8000-0000000000FF");
    EXPECT_EQ(json.get<Uuid>(), uuid);
    EXPECT_THROW(nlohmann::json("not-a-uuid").get<Uuid>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(5).get<Uuid>(), nlohmann::json::exception);
}

TEST(SecureRandomTest, FillsLargeBuffersWithVaryingBytes) {
    // More than getrandom hands out in one call for some kernels (32 MiB is
    // the documented cap; 1 MiB is enough to exercise the loop cheaply).
    std::vector<std::byte> bytes(1 << 20, std::byte{0});
    fillSecureRandom(bytes);
    std::array<int, 256> counts{};
    for (auto b : bytes)
        ++counts[std::to_integer<int>(b)];
    // Every byte value appears about 4096 times; a zeroed or repeating buffer
    // would not.
    for (int count : counts)
        EXPECT_GT(count, 3000);
}

}  // namespace
}  // namespace qivra::platform
