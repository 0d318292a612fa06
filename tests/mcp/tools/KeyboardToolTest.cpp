#include "mcp/tools/KeyboardTool.h"

#include <gtest/gtest.h>

#include "mcp/tools/ClipboardTool.h"
#include "platform/clipboard/ClipboardPaste.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimKeySynth.h"
#include "tests/mcp/tools/ToolOnWorker.h"
#include "tests/mcp/tools/ToolResultText.h"

namespace qivra::mcp {
namespace {

using platform::ClipboardContents;
using platform::KeySourceState;
using platform::SynthesizedKeyEvent;

class KeyboardToolTest : public ::testing::Test {
protected:
    ToolResult call(ToolResult (KeyboardTool::*operation)(const ToolArguments&),
                    const ToolArguments& arguments) {
        return callOnWorker(loop, [&] { return (tool.*operation)(arguments); });
    }
    ToolResult pressKey(const ToolArguments& arguments) {
        return call(&KeyboardTool::pressKey, arguments);
    }

    platform::VirtualTimeLoop loop;
    platform::SimKeySynth keys{loop};
    platform::SimClipboard clipboard{loop};
    KeyboardTool tool{{keys, &clipboard, loop}};
    KeyboardTool withoutClipboard{{keys, nullptr, loop}};
    ClipboardTool clipboardTool{clipboard};
};

TEST_F(KeyboardToolTest, PressesTheLinuxKeysTheModifierNamesMeanAndNamesThemSo) {
    const auto start = loop.now();
    // "cmd" still copies and saves: it presses Ctrl.
    EXPECT_EQ(textOf(pressKey({{"key", "S"}, {"modifiers", {"Cmd"}}})), "Pressed: Ctrl+S");
    const auto posted = keys.posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event,
              (SynthesizedKeyEvent{KeySourceState::hidSystem, 1, true, 0x100000, {}}));
    EXPECT_EQ(posted[1].event,
              (SynthesizedKeyEvent{KeySourceState::hidSystem, 1, false, 0x100000, {}}));
    EXPECT_EQ(posted[0].at, start);
    EXPECT_EQ(posted[1].at - posted[0].at, platform::seconds(0.02));

    struct Case {
        ToolArguments arguments;
        std::uint16_t code;
        std::uint64_t flags;
        std::string text;
    };
    const Case cases[] = {
        {{{"key", "enter"}}, 76, 0, "Pressed: enter"},
        {{{"key", "keypadenter"}}, 76, 0, "Pressed: keypadenter"},
        {{{"key", "return"}}, 36, 0, "Pressed: return"},
        {{{"key", "delete"}}, 51, 0, "Pressed: delete"},
        {{{"key", "BackSpace"}}, 51, 0, "Pressed: BackSpace"},
        {{{"key", "forwarddelete"}}, 117, 0, "Pressed: forwarddelete"},
        {{{"key", "`"}}, 50, 0, "Pressed: `"},
        {{{"key", "a"}, {"modifiers", {"shift", "OPTION", "ctrl", "super"}}},
         0,
         0x1E0000,
         "Pressed: Super+Ctrl+Alt+Shift+a"},
        {{{"key", "f20"}, {"modifiers", {"alt"}}}, 90, 0x80000, "Pressed: Alt+f20"},
        // Stored flags: Command 0x100000 is Ctrl, Control 0x40000 is Super,
        // Option 0x80000 is Alt.
        {{{"key", "c"}, {"modifiers", {"control"}}}, 8, 0x100000, "Pressed: Ctrl+c"},
        {{{"key", "c"}, {"modifiers", {"Meta"}}}, 8, 0x40000, "Pressed: Super+c"},
        {{{"key", "c"}, {"modifiers", {"win"}}}, 8, 0x40000, "Pressed: Super+c"},
        {{{"key", "c"}, {"modifiers", {"opt", "cmd", "ctrl"}}}, 8, 0x180000, "Pressed: Ctrl+Alt+c"},
        {{{"key", "c"}, {"modifiers", nullptr}}, 8, 0, "Pressed: c"},
        {{{"key", "c"}, {"modifiers", ToolArguments::array()}}, 8, 0, "Pressed: c"},
    };
    for (const auto& c : cases) {
        keys.clear();
        EXPECT_EQ(textOf(pressKey(c.arguments)), c.text) << c.arguments.dump();
        ASSERT_EQ(keys.events().size(), 2u) << c.arguments.dump();
        EXPECT_EQ(keys.events()[0].keyCode, c.code) << c.arguments.dump();
        EXPECT_EQ(keys.events()[0].flags, c.flags) << c.arguments.dump();
    }
}

TEST_F(KeyboardToolTest, RefusesUnknownKeysAndModifiersWithoutPosting) {
    EXPECT_EQ(KeyboardTool::keyCodes().size(), 102u);
    const std::string valid =
        "', ,, -, ., /, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, ;, =, [, \\, ], `, a, b, backspace, c, d, "
        "delete, down, e, end...";
    const std::string names =
        "ctrl, control, cmd, command, alt, option, opt, super, meta, win, shift";
    const std::pair<ToolArguments, std::string> cases[] = {
        {{{"key", "caps"}},
         "Error [TOOL_FAILED]: Unknown key: 'caps'. Valid keys include: " + valid},
        // The key is judged before the modifiers.
        {{{"key", "caps"}, {"modifiers", {"hyper"}}},
         "Error [TOOL_FAILED]: Unknown key: 'caps'. Valid keys include: " + valid},
        {{{"key", "s"}, {"modifiers", {"command", "hyper"}}},
         "Error [INVALID_ARGS]: Unknown modifier: 'hyper'. Valid: " + names},
        {{{"key", "s"}, {"modifiers", {"⌘"}}},
         "Error [INVALID_ARGS]: Unknown modifier: '⌘'. Valid: " + names},
        {{{"key", "s"}, {"modifiers", {"cmd", 3}}},
         "Error [INVALID_ARGS]: modifiers must be a list of modifier names. Valid: " + names},
        {{{"key", "s"}, {"modifiers", "cmd"}},
         "Error [INVALID_ARGS]: modifiers must be a list of modifier names. Valid: " + names},
        {{{"key", 5}}, "Error [TOOL_FAILED]: Required parameter: key"},
        {ToolArguments::object(), "Error [TOOL_FAILED]: Required parameter: key"},
    };
    for (const auto& [arguments, text] : cases)
        EXPECT_EQ(textOf(pressKey(arguments)), text) << arguments.dump();
    EXPECT_TRUE(keys.events().empty());
}

TEST_F(KeyboardToolTest, AKeyTheDesktopDidNotTakeFailsWithTheSynthesizersReason) {
    const std::string noDisplay = "No X display is available.";
    keys.failEventsWhen([](const SynthesizedKeyEvent&) { return true; }, noDisplay);
    EXPECT_EQ(textOf(pressKey({{"key", "c"}, {"modifiers", {"ctrl"}}})),
              "Error [TOOL_FAILED]: Could not press Ctrl+c: " + noDisplay);
    EXPECT_TRUE(keys.events().empty());
    clipboard.setContent("before");
    EXPECT_EQ(textOf(call(&KeyboardTool::typeText, {{"text", "x"}})),
              "Error [TOOL_FAILED]: Could not type the text: " + noDisplay);
    EXPECT_EQ(clipboard.content(), "before");

    // A release that fails fails the call too.
    keys.failEventsWhen([](const SynthesizedKeyEvent& event) { return !event.keyDown; }, "Gone.");
    EXPECT_EQ(textOf(pressKey({{"key", "c"}})), "Error [TOOL_FAILED]: Could not press c: Gone.");
    EXPECT_EQ(keys.events().size(), 1u);
}

// The text typed a character at a time, each character carried by its
// event (key 0), as the Type Text command types; the clipboard untouched.
TEST_F(KeyboardToolTest, TypesEachCharacterAsTheTypeTextCommandDoes) {
    clipboard.countFetches();
    clipboard.setContent("before");
    const auto changes = clipboard.changeCount();
    const std::string text = "a\u00e9e\u0301 \u2713";  // é, e + accent, a check mark
    for (KeyboardTool* typist : {&tool, &withoutClipboard}) {
        keys.clear();
        EXPECT_EQ(textOf(callOnWorker(loop,
                                      [&] {
                                          return typist->typeText({{"text", text}});
                                      })),
                  "Typed 5 characters");
        std::vector<SynthesizedKeyEvent> expected;
        for (const std::string character : {"a", "\u00e9", "e\u0301", " ", "\u2713"})
            for (const bool down : {true, false})
                expected.push_back({KeySourceState::privateState, 0, down, 0, character});
        EXPECT_EQ(keys.events(), expected);
    }
    EXPECT_EQ(clipboard.changeCount(), changes);
}

// A long text is pasted when the clipboard can tell that the window in
// front fetched it: the user's content goes back once it has, and a paste
// nobody fetched fails the call, the content back all the same.
TEST_F(KeyboardToolTest, PastesALongTextOnlyIntoAWindowThatFetchesIt) {
    const std::string text(KeyboardTool::pasteAbove + 1, 'x');
    const ClipboardContents before = {{"text/plain", "before"},
                                      {"image/png", std::string("\x89PNG\r\n\x1a\n\0\x01", 10)}};
    // Without fetch counting the text is typed, however long.
    EXPECT_EQ(textOf(call(&KeyboardTool::typeText, {{"text", text}})), "Typed 501 characters");
    EXPECT_EQ(keys.events().size(), 2 * text.size());

    clipboard.countFetches();
    const struct Case {
        std::optional<double> fetchAfter;  // seconds after the paste key
        std::string answer;
        double took;  // seconds the call takes, at most
    } cases[] = {
        {0.01, "Typed 501 characters", 0.1},
        {1.5, "Typed 501 characters", 1.6},
        {std::nullopt, "Error [TOOL_FAILED]: " + std::string(platform::pasteNotTakenText), 2.1},
        {2.5, "Error [TOOL_FAILED]: " + std::string(platform::pasteNotTakenText), 2.1}};
    for (const auto& c : cases) {
        keys.clear();
        clipboard.setContents(before);
        std::optional<std::string> pasted;
        keys.whenPosted([&](const SynthesizedKeyEvent& event) {
            if (event.keyDown && c.fetchAfter)
                loop.postAfter(platform::seconds(*c.fetchAfter),
                               [&] { pasted = clipboard.fetch(); });
        });
        platform::Duration took{};
        EXPECT_EQ(textOf(callOnWorker(
                      loop,
                      [&] {
                          return tool.typeText({{"text", text}});
                      },
                      &took)),
                  c.answer);
        ASSERT_EQ(keys.events().size(), 2u);
        EXPECT_EQ(keys.events()[0],
                  (SynthesizedKeyEvent{KeySourceState::hidSystem, 9, true, 0x100000, {}}));
        if (c.fetchAfter && *c.fetchAfter < 2) {
            EXPECT_EQ(pasted, text);
        }
        EXPECT_LE(took, platform::seconds(c.took));
        EXPECT_EQ(clipboard.contents(), before);
        loop.advanceBy(platform::seconds(3));  // a late fetch gets the user's content
        if (c.fetchAfter && *c.fetchAfter > 2) {
            EXPECT_EQ(pasted, "before");
        }
    }
    // An empty clipboard is left empty: the text does not stay behind.
    clipboard.setContents({});
    keys.whenPosted([&](const SynthesizedKeyEvent& event) {
        if (event.keyDown) loop.post([&] { clipboard.fetch(); });
    });
    EXPECT_EQ(textOf(call(&KeyboardTool::typeText, {{"text", text}})), "Typed 501 characters");
    EXPECT_TRUE(clipboard.contents().empty());
    for (const auto& arguments : {ToolArguments{{"text", ""}}, ToolArguments{{"text", 1}}})
        EXPECT_EQ(textOf(call(&KeyboardTool::typeText, arguments)),
                  "Error [TOOL_FAILED]: Required parameter: text (non-empty string)");
}

TEST_F(KeyboardToolTest, ReadsAndSetsTheClipboardAsText) {
    const auto get = [&] {
        return textOf(callOnWorker(loop, [&] { return clipboardTool.getClipboard({}); }));
    };
    const auto set = [&](const ToolArguments& arguments) {
        return textOf(callOnWorker(loop, [&] { return clipboardTool.setClipboard(arguments); }));
    };
    EXPECT_EQ(get(), "(clipboard is empty or contains non-text data: )");
    clipboard.setContents({{"image/png", "x"}, {"text/uri-list", "file:///a"}});
    EXPECT_EQ(get(), "(clipboard is empty or contains non-text data: image/png, text/uri-list)");
    EXPECT_EQ(set({{"text", ""}}), "Clipboard set (0 characters)");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(set({{"text", "e\u0301 ✓"}}), "Clipboard set (3 characters)");
    EXPECT_EQ(get(), "e\u0301 ✓");
    EXPECT_EQ(set({{"text", 3}}), "Error [TOOL_FAILED]: Required parameter: text");
    EXPECT_EQ(clipboard.content(), "e\u0301 ✓");
}

}  // namespace
}  // namespace qivra::mcp
