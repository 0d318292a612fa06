#include "engine/remote/MCPPolicyStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace qivra::remote {
namespace {

mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST(MCPPolicyStore, ReadsOnlyFilesThatFollowTheReadingRules) {
    struct Case {
        const char* file;
        std::optional<std::string> reencoded;  // nothing: unreadable
    };
    const Case cases[] = {
        {R"({"globalLevel":"strict","tools":{}})", R"({"globalLevel":"strict","tools":{}})"},
        {R"({"globalLevel":"balanced","tools":{"click":"always"},"rateLimitPerMinute":null})",
         R"({"globalLevel":"balanced","tools":{"click":"always"}})"},
        {R"({"globalLevel":"x","tools":{"a":"bogus"},"rateLimitPerMinute":900,
             "exemptAlwaysFromRateLimit":false})",
         R"({"exemptAlwaysFromRateLimit":false,"globalLevel":"x","rateLimitPerMinute":900,)"
         R"("tools":{"a":"bogus"}})"},
        {R"({"globalLevel":"strict","tools":{},"comment":"mine"})",
         R"({"globalLevel":"strict","tools":{}})"},
        {R"({"globalLevel":"strict","tools":{},"rateLimitPerMinute":"30"})", std::nullopt},
        {R"({"globalLevel":"strict"})", std::nullopt},
        {R"({"globalLevel":"strict","tools":null})", std::nullopt},
        {R"({"globalLevel":3,"tools":{}})", std::nullopt},
        {R"({"globalLevel":"strict","tools":{"click":true}})", std::nullopt},
        {R"({"globalLevel":"strict","tools":{},"exemptAlwaysFromRateLimit":"yes"})", std::nullopt},
        {R"(["globalLevel","tools"])", std::nullopt},
        {R"({"globalLevel":"strict","tools":{})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto store = MCPPolicyStore::decode(c.file);
        ASSERT_EQ(store.has_value(), c.reencoded.has_value()) << c.file;
        if (store) {
            EXPECT_EQ(Json(*store).dump(), *c.reencoded) << c.file;
        }
    }
    EXPECT_FALSE(MCPPolicyStore::decode(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(MCPPolicyStore, SavesCompactPrivateJsonOverAWiderFile) {
    testing::TempFolder root;
    const auto paths = platform::AppPaths::rootedAt(root.path());
    const auto file = MCPPolicyStore::policyURL(paths);
    EXPECT_EQ(modeOf(paths.supportFolder()), 0700u);
    platform::writeFileAtomically(file, R"({"globalLevel":"strict","tools":{},"note":"x"})", 0644);

    auto store = MCPPolicyStore::load(paths);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->rateLimitPerMinute);
    store->tools["click"] = "always";
    store->save(paths);
    EXPECT_EQ(platform::readWholeFile(file),
              R"({"globalLevel":"strict","tools":{"click":"always"}})");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(MCPPolicyStore, AMissingFileLoadsAsNothing) {
    testing::TempFolder root;
    EXPECT_FALSE(MCPPolicyStore::load(platform::AppPaths::rootedAt(root.path())));
}

}  // namespace
}  // namespace qivra::remote
