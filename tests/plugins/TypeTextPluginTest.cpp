#include "plugins/input-text-scripts/TypeTextPlugin.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/clipboard/ClipboardPaste.h"
#include "platform/sim/SimClipboard.h"
#include "tests/plugins/TypingSession.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using platform::KeySourceState;
using platform::SynthesizedKeyEvent;
using testing::runOnWorker;

class TypeTextPluginTest : public testing::TypingSession {
protected:
    auto run(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); });
    }
    std::string failureOf(const AnyCodableMap& data) {
        auto result = plugin.preview(data, loop.now());
        return result.failure() ? *result.failure() : "(success)";
    }
    std::string typed() const {
        std::string text;
        for (const auto& event : synth.events())
            if (event.keyDown) text += event.text;
        return text;
    }

    platform::SimClipboard clipboard{loop};
    TypeTextPlugin plugin{loop, synth, workspace, typingTarget, clipboard};
};

TEST_F(TypeTextPluginTest, CustomTextKeysAndTheirMessages) {
    EXPECT_EQ(plugin.validate({}), "No text specified. Enter text in the editor, then click Test.");
    EXPECT_EQ(failureOf({{"text", AnyCodable(3)}}),
              "No text specified. Enter text in the editor, then click Test.");
    EXPECT_EQ(failureOf({{"text", AnyCodable("")}, {"Text", AnyCodable("more")}}),
              "No text specified. Type the text in the box, then click Test.");
    const auto preview =
        plugin.preview({{"text", AnyCodable(3)}, {"Text", AnyCodable("  hi ")}}, {});
    ASSERT_TRUE(preview.isSuccess());
    EXPECT_EQ(*preview.preview(), (TypeTextPreview{"Type custom text", "  hi "}));
    EXPECT_EQ(run({}).result.failureMessage(),
              "No text specified. Enter text in the editor, then click Test.");
    EXPECT_TRUE(synth.events().empty());
}

TEST_F(TypeTextPluginTest, TypesEachCharacterAsOneEventPairAtTheChosenSpeed) {
    const std::string text =
        "a\u00e9e\u0301👍🏽";  // a, é, e + accent, thumbs up with skin tone
    const auto outcome = run({{"text", AnyCodable(text)}, {"charsPerSecond", AnyCodable(20)}});
    EXPECT_EQ(outcome.result, PluginResult::success());
    const auto events = synth.events();
    ASSERT_EQ(events.size(), 8u);
    const std::vector<std::string> characters = {"a", "\u00e9", "e\u0301", "👍🏽"};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        EXPECT_EQ(events[2 * i],
                  (SynthesizedKeyEvent{KeySourceState::privateState, 0, true, 0, characters[i]}));
        EXPECT_EQ(events[2 * i + 1],
                  (SynthesizedKeyEvent{KeySourceState::privateState, 0, false, 0, characters[i]}));
    }
    // Paced between characters: nothing waits after the last.
    EXPECT_NEAR(outcome.seconds, 3 * 0.05, 1e-9);
}

TEST_F(TypeTextPluginTest, TextTheDesktopDidNotTakeFailsWithItsReason) {
    // One character the keyboard cannot type: the rest is typed, the command fails.
    synth.failEventsWhen([](const SynthesizedKeyEvent& e) { return e.text == "\u00e9"; },
                         "This keyboard cannot type it.");
    EXPECT_EQ(
        run({{"text", AnyCodable("a\u00e9b")}}).result,
        PluginResult::failure("Could not type all of the text: This keyboard cannot type it."));
    EXPECT_EQ(typed(), "ab");

    synth.clear();
    synth.failEventsWhen([](const SynthesizedKeyEvent&) { return true; },
                         "No X display is available.");
    EXPECT_EQ(run({{"text", AnyCodable("hi")}, {"usePaste", AnyCodable(true)}}).result,
              PluginResult::failure("Could not paste the text: No X display is available."));
    EXPECT_TRUE(synth.events().empty());
}

TEST_F(TypeTextPluginTest, CharacterDelay) {
    const std::vector<std::pair<AnyCodableMap, double>> cases = {
        {{}, 0.01},
        {{{"charsPerSecond", AnyCodable(0)}}, 0.01},
        {{{"charsPerSecond", AnyCodable(-5.0)}}, 0.01},
        {{{"charsPerSecond", AnyCodable(20)}}, 0.05},
        {{{"charsPerSecond", AnyCodable("7")}, {"charSecond", AnyCodable(true)}}, 1.0},
        {{{"CharSecond", AnyCodable(4.0)}}, 0.25},
    };
    for (const auto& [data, delay] : cases)
        EXPECT_DOUBLE_EQ(TypeTextPlugin::characterDelay(data), delay);
}

TEST_F(TypeTextPluginTest, DateFormats) {
    EXPECT_EQ(TypeTextPlugin::resolvedDateFormat(
                  {{"dateFormat", AnyCodable("")}, {"Format", AnyCodable("HH:mm")}},
                  TypeTextPlugin::defaultDateFormat),
              "HH:mm");
    EXPECT_EQ(TypeTextPlugin::dateFormatForEditing(
                  {{"dateFormat", AnyCodable("")}, {"Format", AnyCodable("HH:mm")}}),
              "");
    EXPECT_EQ(TypeTextPlugin::dateFormatForEditing({}), "yyyy-MM-dd HH:mm:ss");
    // The loop starts at 2026-01-01 00:00:00 and tests run in UTC.
    const auto preview =
        plugin.preview({{"actionType", AnyCodable(2)},
                        {"dateFormat", AnyCodable("")},
                        {"Format", AnyCodable("%H:%M")}},
                       loop.now() + std::chrono::hours(13) + std::chrono::minutes(4));
    ASSERT_TRUE(preview.isSuccess());
    EXPECT_EQ(*preview.preview(), (TypeTextPreview{"Type current date/time", "13:04"}));
    EXPECT_EQ(failureOf({{"actionType", AnyCodable(2)}, {"text", AnyCodable("'")}}),
              "Date format produced empty text.");
}

TEST_F(TypeTextPluginTest, Files) {
    testing::TempFolder home;
    const char* oldHome = getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    std::ofstream(home / "notes.txt") << "caf\xc3\xa9";
    std::ofstream(home / "roman.txt") << "caf\x8e";  // not UTF-8: Mac OS Roman comes first
    std::ofstream(home / "empty.txt");
    std::ofstream(home / "letter.rtf")
        << "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Dear\\par you}";
    std::filesystem::create_directory(home / "note.rtfd");
    std::ofstream(home / "note.rtfd/TXT.rtf") << "{\\rtf1 in a bundle}";

    auto textOf = [&](const char* path) {
        auto result =
            plugin.preview({{"actionType", AnyCodable(3)}, {"path", AnyCodable(path)}}, {});
        return result.isSuccess() ? result.preview()->text : *result.failure();
    };
    EXPECT_EQ(textOf("~/notes.txt"), "caf\u00e9");
    EXPECT_EQ(textOf("~/roman.txt"), "caf\u00e9");
    EXPECT_EQ(textOf("~/letter.rtf"), "Dear\nyou");
    EXPECT_EQ(textOf("~/note.rtfd"), "in a bundle");
    EXPECT_EQ(textOf("~/missing.txt"), "File not found: " + (home / "missing.txt").string());
    EXPECT_EQ(textOf("~/empty.txt"),
              "Could not read text from file: " + (home / "empty.txt").string());
    EXPECT_EQ(textOf(""),
              "No file chosen. Click Browse… and pick a text file (.txt, .rtf, .rtfd).");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(TypeTextPluginTest, ClipboardSource) {
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(4)}}),
              "Clipboard is empty or contains no text.");
    clipboard.setContent("from the clipboard");
    EXPECT_EQ(run({{"actionType", AnyCodable(4)}}).result, PluginResult::success());
    EXPECT_EQ(typed(), "from the clipboard");
}

// Typing needs the key synthesizer's permission, not the accessibility bus
// (the plugin has no accessibility seam at all).
TEST_F(TypeTextPluginTest, PermissionAndTarget) {
    synth.setStatus({true, false, "The X server does not allow synthesized keys (no XTEST)."});
    for (const bool paste : {false, true})
        EXPECT_EQ(run({{"text", AnyCodable("x")}, {"usePaste", AnyCodable(paste)}})
                      .result.failureMessage(),
                  "Typing or pasting text needs an X11 session that accepts synthesized keys. "
                  "The X server does not allow synthesized keys (no XTEST).");
    EXPECT_TRUE(synth.events().empty());
    EXPECT_FALSE(plugin.requiresAccessibility({}));
    synth.setStatus({true, true, {}});
    workspace.bringToFront(ownPid);
    const auto outcome = run({{"text", AnyCodable("x")}});
    EXPECT_EQ(outcome.result.failureMessage(),
              "No target app to type into. Click into the app where you want the text, then "
              "click Test again.");
    EXPECT_TRUE(synth.events().empty());
    // The last user application is brought back, then typed into.
    typingTarget.setLastUserAppBundleID("org.example.Editor");
    EXPECT_EQ(run({{"text", AnyCodable("x")}}).result, PluginResult::success());
    EXPECT_EQ(typed(), "x");
}

// Keys go to the window in front even when it names no application; the
// last user application is brought back only from this product's window.
TEST_F(TypeTextPluginTest, TypesIntoTheWindowInFrontWhateverItsIdentity) {
    constexpr std::int32_t unknownPid = 30;
    workspace.launch({std::nullopt, std::nullopt, std::nullopt, unknownPid,
                      platform::ActivationPolicy::Regular, false});
    workspace.bringToFront(unknownPid);
    typingTarget.setLastUserAppBundleID("org.example.Editor");
    EXPECT_EQ(run({{"text", AnyCodable("x")}}).result, PluginResult::success());
    EXPECT_EQ(typed(), "x");
    EXPECT_EQ(workspace.frontmostApplication()->pid, unknownPid) << "nothing else activated";

    workspace.quit(unknownPid);
    ASSERT_FALSE(workspace.frontmostApplication());
    EXPECT_EQ(run({{"text", AnyCodable("y")}}).result.failureMessage(),
              "No target app to type into. Click into the app where you want the text, then "
              "click Test again.")
        << "no window in front: nothing is activated behind the user's back";
    EXPECT_EQ(typed(), "x");
}

// The paste waits for the window in front to fetch the text, then puts
// every type back; a paste nobody fetched fails, the clipboard back too.
TEST_F(TypeTextPluginTest, PasteRestoresTheClipboardOnceTheTargetFetchedTheText) {
    const platform::ClipboardContents before = {{"image/png", std::string("\x89PNG\0", 5)},
                                                {platform::plainTextType, "caption"}};
    clipboard.countFetches();
    const struct Case {
        std::optional<double> fetchAfter;  // seconds after the paste key
        PluginResult result;
        double seconds;  // the command takes, about
    } cases[] = {
        {0.05, PluginResult::success(), 0.05},
        {1.2, PluginResult::success(), 1.2},
        {std::nullopt, PluginResult::failure(platform::pasteNotTakenText), 2.0},
    };
    for (const auto& c : cases) {
        synth.clear();
        clipboard.setContents(before);
        std::optional<std::string> pasted;
        synth.whenPosted([&](const SynthesizedKeyEvent& event) {
            if (event.keyDown && c.fetchAfter)
                loop.postAfter(platform::seconds(*c.fetchAfter),
                               [&] { pasted = clipboard.fetch(); });
        });
        const auto outcome = run({{"text", AnyCodable("pasted")}, {"usePaste", AnyCodable(1)}});
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_NEAR(outcome.seconds, c.seconds, 0.011);
        EXPECT_EQ(pasted, c.fetchAfter ? std::optional<std::string>("pasted") : std::nullopt);
        EXPECT_EQ(synth.events(), (std::vector<SynthesizedKeyEvent>{
                                      {KeySourceState::privateState, 9, true, 0x100000, {}},
                                      {KeySourceState::privateState, 9, false, 0x100000, {}}}));
        EXPECT_EQ(clipboard.contents(), before);
    }

    // An empty clipboard is left empty again.
    clipboard.setContents({});
    synth.whenPosted([&](const SynthesizedKeyEvent& event) {
        if (event.keyDown) loop.post([&] { clipboard.fetch(); });
    });
    EXPECT_EQ(run({{"text", AnyCodable("pasted")}, {"UsePaste", AnyCodable(true)}}).result,
              PluginResult::success());
    EXPECT_TRUE(clipboard.contents().empty());
}

// The owner offers a picture in several encodings with its aliases and a
// caption: the paste reads the content once, on the command's worker (the
// main thread serves the target's fetch), and puts that back.
TEST_F(TypeTextPluginTest, APasteReadsOnlyTheRestorableTypesOnItsWorker) {
    const std::string png("\x89PNG\0", 5);
    clipboard.setContents({{"TARGETS", "atoms"},
                           {"image/bmp", "BM"},
                           {"image/png", png},
                           {"application/x-qt-image", png},
                           {"UTF8_STRING", "caption"},
                           {platform::plainTextType, "caption"},
                           {"text/html", "<b>caption</b>"}});
    clipboard.countFetches();
    synth.whenPosted([&](const SynthesizedKeyEvent& event) {
        if (event.keyDown) loop.post([&] { clipboard.fetch(); });
    });
    EXPECT_EQ(run({{"text", AnyCodable("pasted")}, {"usePaste", AnyCodable(true)}}).result,
              PluginResult::success());
    using Read = platform::SimClipboard::Read;
    EXPECT_EQ(clipboard.reads(),
              (std::vector<Read>{
                  {"image/png", false}, {platform::plainTextType, false}, {"text/html", false}}));
    EXPECT_EQ(clipboard.contents(),
              (platform::ClipboardContents{{"image/png", png},
                                           {platform::plainTextType, "caption"},
                                           {"text/html", "<b>caption</b>"}}));
}

}  // namespace
}  // namespace qivra::plugins
