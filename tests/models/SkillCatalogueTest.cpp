#include <gtest/gtest.h>

#include <vector>

#include "models/skills/InstalledSkillRecord.h"
#include "models/skills/SkillManifest.h"

namespace qivra {
namespace {

Json manifest() {
    return Json::parse(R"({
        "id": "com.example.focus", "name": "Focus", "description": "Quiet hours.",
        "version": "1.2", "author": "Ana", "category": "ai", "tags": ["x"],
        "downloadURL": "https://skills.example.com/focus.qvskill"
    })");
}

TEST(SkillCatalogueTest, ManifestCountsAreOptionalWholeNumbers) {
    const auto plain = coding::decodeValue<SkillManifest>(manifest());
    EXPECT_FALSE(plain.stars);
    EXPECT_FALSE(plain.downloads);
    EXPECT_FALSE(plain.iconName);
    EXPECT_EQ(coding::encode(plain), manifest());

    Json counted = manifest();
    counted["stars"] = 5;
    counted["downloads"] = 12000.0;
    counted["iconName"] = "sparkles";
    const auto read = coding::decodeValue<SkillManifest>(counted);
    EXPECT_EQ(read.stars, 5);
    EXPECT_EQ(read.downloads, 12000);
    EXPECT_EQ(coding::encode(read)["downloads"], 12000);

    for (const Json& bad : {Json("5"), Json(4.5), Json(true), Json::array()}) {
        SCOPED_TRACE(bad.dump());
        Json document = manifest();
        document["stars"] = bad;
        EXPECT_THROW(coding::decodeValue<SkillManifest>(document), DecodingError);
    }
    for (const char* key :
         {"id", "name", "description", "version", "author", "category", "tags", "downloadURL"}) {
        SCOPED_TRACE(key);
        Json document = manifest();
        document.erase(key);
        EXPECT_THROW(coding::decodeValue<SkillManifest>(document), DecodingError);
    }
}

TEST(SkillCatalogueTest, InstallRecordWritesAllFiveKeys) {
    const Json empty = Json::parse(
        R"({"skillID": "s", "shortcutIDs": [], "actionIDs": [], "launcherIDs": [],
            "contextIDs": []})");
    const auto record = coding::decodeValue<InstalledSkillRecord>(empty);
    EXPECT_EQ(coding::encode(record), empty);

    const InstalledSkillRecord filled{"s", {1, 2}, {3}, {}, {4294967295u}};
    const Json written = coding::encode(filled);
    EXPECT_EQ(written["shortcutIDs"], Json::parse(R"([{"rawValue": 1}, {"rawValue": 2}])"));
    EXPECT_EQ(coding::decodeValue<InstalledSkillRecord>(written), filled);

    for (const char* key : {"skillID", "shortcutIDs", "actionIDs", "launcherIDs", "contextIDs"}) {
        SCOPED_TRACE(key);
        Json document = empty;
        document.erase(key);
        EXPECT_THROW(coding::decodeValue<InstalledSkillRecord>(document), DecodingError);
    }
    Json malformed = empty;
    malformed["actionIDs"] = Json::array({7});
    EXPECT_THROW(coding::decodeValue<InstalledSkillRecord>(malformed), DecodingError);
}

TEST(SkillCatalogueTest, CategoriesAreExactLowerCaseTexts) {
    EXPECT_EQ(coding::allCases<SkillCategory>().size(), 8u);
    for (const SkillCategory category : coding::allCases<SkillCategory>())
        EXPECT_EQ(coding::fromRaw<SkillCategory>(coding::toRaw(category)), category);
    EXPECT_EQ(coding::toRaw(SkillCategory::ai), "ai");
    EXPECT_FALSE(coding::fromRaw<SkillCategory>("AI"));
    EXPECT_FALSE(coding::fromRaw<SkillCategory>(""));
}

}  // namespace
}  // namespace qivra
