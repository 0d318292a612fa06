#include <gtest/gtest.h>

#include "models/shortcuts/Shortcut.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(ShortcutTest, IdAndNameAloneReadWithEveryDefault) {
    const Shortcut shortcut =
        readJson<Shortcut>(R"({"id":{"rawValue":1},"name":"A","isActive":null})");
    EXPECT_TRUE(shortcut.isActive);
    EXPECT_FALSE(shortcut.iconData);
    EXPECT_FALSE(shortcut.editorRect);
    EXPECT_TRUE(shortcut.actions.empty() && shortcut.launchers.empty() &&
                shortcut.contexts.empty());
    EXPECT_EQ(shortcut.creatorNote, ShortcutCreatorNote{});
    EXPECT_EQ(shortcut.repeatCount, 1);
    EXPECT_EQ(shortcut.repeatPause, 0.0f);

    const Json written = coding::encode(shortcut);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"actions", "contexts", "creatorNote", "id", "isActive",
                                        "launchers", "name", "repeatCount", "repeatPause"}));
    ASSERT_EQ(written["creatorNote"].size(), 10u);
    for (const auto& [key, value] : written["creatorNote"].items())
        EXPECT_EQ(value, "") << key;
}

TEST(ShortcutTest, FullShortcutRoundTrips) {
    const std::string text = R"({"actions":[{"actionID":{"rawValue":9},"isActive":true}],
        "contexts":[{"contextID":{"rawValue":2},"isActive":false}],
        "creatorNote":{"creatorName":"Ann","expectedResult":"","failureRecovery":"","lastVerifiedDate":"2026-01-02",
          "lastVerifiedVersion":"1.0","note":"n","provenance":"","purpose":"p","requirements":"",
          "sideEffectsAndPermissions":""},
        "editorRect":"{{1,2},{3,4}}","iconData":"AAEC","id":{"rawValue":7},"isActive":false,
        "launchers":[{"isActive":true,"launcherID":{"rawValue":5}}],"name":"Full",
        "repeatCount":-1,"repeatPause":0.25})";
    EXPECT_EQ(rewritten<Shortcut>(text), Json::parse(text));
    EXPECT_EQ(readJson<Shortcut>(text).iconData, (Bytes{0, 1, 2}));
}

TEST(ShortcutTest, IncompleteNestedRecordsFailTheRead) {
    EXPECT_EQ(readFailure<Shortcut>(R"({"id":{"rawValue":1}})"),
              R"(name: No value associated with key "name".)");
    Json note = coding::encode(ShortcutCreatorNote{});
    note.erase("provenance");
    note["extra"] = 1;
    EXPECT_EQ(readFailure<Shortcut>(
                  Json{{"id", {{"rawValue", 1}}}, {"name", "A"}, {"creatorNote", note}}.dump()),
              R"(creatorNote.provenance: No value associated with key "provenance".)");
    EXPECT_EQ(
        readFailure<Shortcut>(
            R"({"id":{"rawValue":1},"name":"A","launchers":[{"launcherID":{"rawValue":1}}]})"),
        R"(launchers[0].isActive: No value associated with key "isActive".)");
    EXPECT_NE(readFailure<Shortcut>(R"({"id":{"rawValue":1},"name":"A","iconData":"not base64"})"),
              "read succeeded");
}

TEST(ShortcutCreatorNoteTest, EmptinessIgnoresBlanks) {
    ShortcutCreatorNote note;
    note.setText(ShortcutCreatorNote::Text::note, " \t\n");
    note.setText(ShortcutCreatorNote::Text::creatorName, "\u00a0\r\n");
    EXPECT_TRUE(note.isEmpty());
    note.setText(ShortcutCreatorNote::Text::lastVerifiedDate, " x ");
    EXPECT_FALSE(note.isEmpty());
}

TEST(ShortcutCreatorNoteTest, SearchableTextJoinsAllTenUntrimmed) {
    ShortcutCreatorNote note;
    note.setText(ShortcutCreatorNote::Text::purpose, "abc");
    EXPECT_EQ(note.searchableText(), " abc        ");
}

TEST(ShortcutCreatorNoteTest, FillEmptyFieldsCopiesOnlyIntoBlanks) {
    ShortcutCreatorNote note;
    note.setText(ShortcutCreatorNote::Text::purpose, "  ");
    note.setText(ShortcutCreatorNote::Text::note, "mine");
    ShortcutCreatorNote from;
    from.setText(ShortcutCreatorNote::Text::purpose, "abc");
    from.setText(ShortcutCreatorNote::Text::note, "theirs");
    from.setText(ShortcutCreatorNote::Text::requirements, "   ");
    EXPECT_TRUE(note.fillEmptyFields(from));
    EXPECT_EQ(note.text(ShortcutCreatorNote::Text::purpose), "abc");
    EXPECT_EQ(note.text(ShortcutCreatorNote::Text::note), "mine");
    EXPECT_EQ(note.text(ShortcutCreatorNote::Text::requirements), "");
    EXPECT_FALSE(note.fillEmptyFields(from));
}

TEST(ShortcutCreatorNoteTest, CopiesShareTextsUntilOneIsSet) {
    using Text = ShortcutCreatorNote::Text;
    ShortcutCreatorNote original;
    original.setText(Text::purpose, "abc");
    ShortcutCreatorNote copy = original;
    copy.setText(Text::note, "mine");
    EXPECT_EQ(original.text(Text::note), "");
    EXPECT_EQ(copy.text(Text::purpose), "abc");
    EXPECT_NE(copy, original);
    // Texts set back to empty make a note equal to one never written.
    copy.setText(Text::note, "");
    copy.setText(Text::purpose, "");
    EXPECT_EQ(copy, ShortcutCreatorNote{});
    EXPECT_EQ(coding::encode(copy), coding::encode(ShortcutCreatorNote{}));
}

}  // namespace
}  // namespace qivra
