#include "platform/linux/XkbKeyboardLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "models/keys/KeyCodeMap.h"
#include "tests/support/FakeEnvironment.h"

namespace qivra::platform {
namespace {

// Under Xvfb, whose keymap starts as the US layout; setxkbmap changes it as
// a user's layout switcher would.
void setLayouts(const char* arguments) {
    ASSERT_EQ(std::system((std::string("setxkbmap ") + arguments).c_str()), 0);
}

TEST(XkbKeyboardLayoutTest, NamesKeysAfterWhatTheCurrentLayoutTypes) {
    const auto layout = std::make_shared<XkbKeyboardLayout>();
    ASSERT_TRUE(layout->status().usable()) << layout->status().message;
    const KeyCodeMap keys(layout);
    EXPECT_EQ(layout->currentLayoutID(), "us");
    EXPECT_EQ(layout->characterFor(0, std::nullopt), "a");
    EXPECT_EQ(layout->characterFor(49, std::nullopt), " ");
    EXPECT_EQ(layout->characterFor(36, std::nullopt), std::nullopt);  // Return types a control
    EXPECT_EQ(layout->characterFor(63, std::nullopt), std::nullopt);  // fn has no key
    EXPECT_EQ(keys.keyName(16), "Y");
    EXPECT_EQ(keys.displayString(41, 0x100000), "Ctrl+;");

    // A layout change while running: the same keys, other characters.
    setLayouts("-layout de");
    EXPECT_EQ(layout->currentLayoutID(), "de");
    EXPECT_EQ(keys.keyName(16), "Z");
    EXPECT_EQ(keys.displayString(41, 0x100000), "Ctrl+Ö");
    EXPECT_EQ(keys.parse("⌘ö"), (HotkeyStroke{41, 0x100000}));
    EXPECT_EQ(keys.parse("Ctrl+Ö"), (HotkeyStroke{41, 0x100000}));

    // Several layouts: one is current, each can be asked by its id.
    setLayouts("-layout us,fr -variant ,azerty");
    EXPECT_EQ(layout->currentLayoutID(), "us");
    EXPECT_EQ(layout->characterFor(12, std::string("fr(azerty)")), "a");
    EXPECT_EQ(layout->characterFor(12, std::string("us")), "q");
    EXPECT_EQ(layout->characterFor(12, std::string("de")), std::nullopt);
}

TEST(XkbKeyboardLayoutTest, WithoutADisplayItReadsNothing) {
    const auto layout = std::make_shared<XkbKeyboardLayout>(testing::fakeEnvironment({}));
    EXPECT_FALSE(layout->status().usable());
    EXPECT_EQ(layout->currentLayoutID(), std::nullopt);
    EXPECT_EQ(layout->characterFor(0, std::nullopt), std::nullopt);
    EXPECT_EQ(KeyCodeMap(layout).keyName(0), "A");  // the fixed table still names it
}

}  // namespace
}  // namespace qivra::platform
