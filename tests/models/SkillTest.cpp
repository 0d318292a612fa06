#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "models/skills/Skill.h"

namespace qivra {
namespace {

using namespace std::chrono;

Json emptySkill() {
    return Json::parse(R"({
        "id": "com.example.focus", "name": "Focus", "description": "Quiet hours.",
        "version": "1.0", "author": "Ana", "category": "productivity", "tags": [],
        "shortcuts": [], "actions": [], "launchers": [], "contexts": []
    })");
}

// A skill whose shortcut uses one of each contained record.
Json fullSkill() {
    Json skill = emptySkill();
    skill.update(Json::parse(R"({
        "authorURL": "https://example.com", "iconName": "bolt.fill", "minQivraVersion": "2.1",
        "tags": ["focus", "work"],
        "shortcuts": [{"id": {"rawValue": 3}, "name": "Morning",
                       "actions": [{"actionID": {"rawValue": 7}, "isActive": true}],
                       "launchers": [{"launcherID": {"rawValue": 5}, "isActive": true}],
                       "contexts": [{"contextID": {"rawValue": 9}, "isActive": false}]}],
        "actions": [{"id": {"rawValue": 7}, "name": "Launch Mail",
                     "pluginClass": "ApplicationShortcut",
                     "data": {"actionType": 1, "appName": "Mail"}}],
        "launchers": [{"id": {"rawValue": 5}, "trigger": {"system": {"_0": 2}}}],
        "contexts": [{"id": {"rawValue": 9}, "name": "In Mail", "contextType": 1,
                      "applicationPath": "/usr/share/applications/mail.desktop", "rules": []}],
        "installDate": "2025-01-31T09:15:00Z",
        "sourceURL": "https://skills.example.com/focus.qvskill",
        "readme": "Read me."
    })"));
    return skill;
}

TEST(SkillTest, EmptySkillWritesExactlyTheRequiredKeys) {
    const auto skill = coding::decodeValue<Skill>(emptySkill());
    EXPECT_EQ(skill.category, SkillCategory::productivity);
    EXPECT_FALSE(skill.authorURL);
    EXPECT_FALSE(skill.installDate);
    EXPECT_EQ(coding::encode(skill), emptySkill());
    EXPECT_EQ(coding::encode(skill).size(), 11u);
}

TEST(SkillTest, FullSkillRoundTripsWithItsDateAsIsoText) {
    const Json document = fullSkill();
    const auto skill = coding::decodeValue<Skill>(document);
    EXPECT_EQ(skill.installDate, sys_days(2025y / January / 31) + 9h + 15min);
    ASSERT_EQ(skill.shortcuts.size(), 1u);
    EXPECT_EQ(skill.shortcuts[0].actions[0].actionID, EntityID(7));
    ASSERT_EQ(skill.actions.size(), 1u);
    EXPECT_EQ(skill.actions[0].data.at("appName"), AnyCodable("Mail"));
    EXPECT_EQ(skill.launchers.size(), 1u);
    EXPECT_EQ(skill.contexts.size(), 1u);
    EXPECT_EQ(skill.readme, "Read me.");

    const Json written = coding::encode(skill);
    EXPECT_EQ(written["installDate"], "2025-01-31T09:15:00Z");
    for (const char* key : {"authorURL", "iconName", "minQivraVersion", "sourceURL", "readme"})
        EXPECT_EQ(written[key], document[key]) << key;
    EXPECT_EQ(coding::decodeValue<Skill>(written).installDate, skill.installDate);
}

TEST(SkillTest, DanglingReferencesAreTheInstallersConcern) {
    Json document = emptySkill();
    document["shortcuts"] = Json::parse(
        R"([{"id": {"rawValue": 1}, "name": "S",
             "actions": [{"actionID": {"rawValue": 99}, "isActive": true}]}])");
    EXPECT_EQ(coding::decodeValue<Skill>(document).shortcuts.size(), 1u);
}

TEST(SkillTest, SkillReadingErrors) {
    std::vector<std::pair<std::string, std::function<void(Json&)>>> cases;
    for (const char* key : {"id", "name", "description", "version", "author", "category", "tags",
                            "shortcuts", "actions", "launchers", "contexts"})
        cases.emplace_back(std::string("no ") + key, [key](Json& d) { d.erase(key); });
    cases.emplace_back("capital category", [](Json& d) { d["category"] = "Productivity"; });
    cases.emplace_back("unknown category", [](Json& d) { d["category"] = "games"; });
    cases.emplace_back("tags not text", [](Json& d) { d["tags"] = Json::array({1}); });
    cases.emplace_back("date not ISO text", [](Json& d) { d["installDate"] = "31/01/2025 09:15"; });
    cases.emplace_back("date as a number", [](Json& d) { d["installDate"] = 760000000; });
    cases.emplace_back("broken action", [](Json& d) { d["actions"][0].erase("pluginClass"); });
    cases.emplace_back("broken launcher",
                       [](Json& d) { d["launchers"][0]["trigger"] = Json::object(); });
    cases.emplace_back("broken context", [](Json& d) { d["contexts"][0].erase("name"); });
    cases.emplace_back("broken shortcut", [](Json& d) { d["shortcuts"][0]["id"] = 3; });
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Json document = fullSkill();
        change(document);
        EXPECT_THROW(coding::decodeValue<Skill>(document), DecodingError);
    }
}

}  // namespace
}  // namespace qivra
