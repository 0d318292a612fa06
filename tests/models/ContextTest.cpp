#include <gtest/gtest.h>

#include <cstdlib>

#include "models/contexts/AppIdentity.h"
#include "models/contexts/Context.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(ContextTest, AbsentFieldsStayAbsent) {
    const std::string text = R"({"contextType":1,"id":{"rawValue":3},"name":"Mail","rules":[]})";
    const Context context = readJson<Context>(text);
    EXPECT_FALSE(context.applicationPath);
    EXPECT_FALSE(context.editorRect);
    EXPECT_EQ(coding::encode(context), Json::parse(text));
}

TEST(ContextTest, LegacyRuleParametersRoundTripUnchanged) {
    const std::string text =
        R"({"applicationPath":"/Applications/Mail.app","contextType":3,"editorRect":"r","id":{"rawValue":3},"name":"Mail",
            "rules":[{"isActive":true,"params":{"RuleExcludeKeycode":1048613,"ruleexcludekeycode":"0"},"ruleType":1},
                     {"isActive":false,"ruleType":0}]})";
    EXPECT_EQ(rewritten<Context>(text), Json::parse(text));
    const Context context = readJson<Context>(text);
    EXPECT_EQ(context.rules[0].excludedCombination(), 1048613);
    EXPECT_FALSE(context.rules[1].params);
    EXPECT_FALSE(context.rules[1].excludedCombination());
}

TEST(ContextTest, MalformedContextsFail) {
    struct Case {
        const char* json;
        const char* message;
    };
    for (
        const auto& [json, message] : std::initializer_list<Case>{
            {R"({"contextType":1,"id":{"rawValue":3},"name":"M"})",
             R"(rules: No value associated with key "rules".)"},
            {R"({"contextType":5,"id":{"rawValue":3},"name":"M","rules":[]})",
             "contextType: Cannot initialize ContextType from invalid Int value 5"},
            {R"({"contextType":0,"id":{"rawValue":3},"name":"M","rules":[{"isActive":true,"ruleType":2}]})",
             "rules[0].ruleType: Cannot initialize ContextRuleType from invalid Int value 2"},
            {R"({"contextType":0,"id":{"rawValue":3},"name":"M","rules":[{"ruleType":0}]})",
             R"(rules[0].isActive: No value associated with key "isActive".)"},
        }) {
        EXPECT_EQ(readFailure<Context>(json), message);
    }
}

TEST(AppIdentityTest, DisplayName) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const auto& [path, name] : std::initializer_list<Case>{
             {"/Applications/TextEdit.app", "TextEdit"},
             {"/Applications/Utilities/Terminal.APP", "Terminal"},
             {"/Applications/Mail.app/", "Mail"},
             {"/bin/zsh", "zsh"},
             {"Safari", "Safari"},
             {"/tmp/Archive.zip", "Archive.zip"},
             {"", ""},
             {"/usr/share/applications/org.gnome.TextEditor.desktop", "org.gnome.TextEditor"},
         }) {
        EXPECT_EQ(AppIdentity::displayName(path), name) << path;
    }
}

TEST(AppIdentityTest, SameApp) {
    struct Case {
        const char* path;
        std::optional<std::string> bundle;
        bool same;
    };
    for (const auto& [path, bundle, same] : std::initializer_list<Case>{
             {"  /Applications/Safari.app \n", "/Applications/Safari.app", true},
             {"/Applications/Safari.app", "/Volumes/Backup/Applications/Safari.app", true},
             {"Safari", "/Applications/Safari.app", true},
             {"/Applications/Safari.app", "/Applications/safari.APP", true},
             {"/Applications/./Tools/../Safari.app/", "/Applications/Safari.app", true},
             {"/Applications/Safari.app", "/Applications/Mail.app", false},
             {"/Applications/Safari.app", std::nullopt, false},
             {"/Applications/Safari.app", "", false},
             {"", "/Applications/Safari.app", false},
             {" \t", "/Applications/Safari.app", false},
             {"firefox", "/usr/share/applications/firefox.desktop", true},
         }) {
        EXPECT_EQ(AppIdentity::sameApp(path, bundle), same) << path;
    }
}

TEST(AppIdentityTest, StandardizingExpandsHomeAndResolvesParents) {
    EXPECT_EQ(AppIdentity::standardizedPath("~/Apps/../Tools/./x.app/", "/home/ann"),
              "/home/ann/Tools/x.app");
    EXPECT_EQ(AppIdentity::standardizedPath("a//../b", "/home/ann"), "a/../b");
    EXPECT_EQ(AppIdentity::standardizedPath("/..", ""), "/");
}

}  // namespace
}  // namespace qivra
