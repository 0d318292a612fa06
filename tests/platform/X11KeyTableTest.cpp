#include <gtest/gtest.h>

#include <map>

#include "models/keys/KeyCodeMap.h"
// Xlib after gtest: its macros (None, Bool…) break gtest's headers.
#include <X11/keysym.h>

#include "platform/linux/X11KeyTable.h"

namespace qivra::platform {
namespace {

// Every key of the fixed name table and the key it is on a PC keyboard, as
// the X server's evdev key codes number them (the kernel's code + 8).
const std::map<std::uint16_t, KeyCode>& evdevKeycodes() {
    static const std::map<std::uint16_t, KeyCode> table{
        {0, 38},    {1, 39},    {2, 40},    {3, 41},    {4, 43},    {5, 42},    {6, 52},
        {7, 53},    {8, 54},    {9, 55},    {11, 56},   {12, 24},   {13, 25},   {14, 26},
        {15, 27},   {16, 29},   {17, 28},   {18, 10},   {19, 11},   {20, 12},   {21, 13},
        {22, 15},   {23, 14},   {24, 21},   {25, 18},   {26, 16},   {27, 20},   {28, 17},
        {29, 19},   {30, 35},   {31, 32},   {32, 30},   {33, 34},   {34, 31},   {35, 33},
        {36, 36},   {37, 46},   {38, 44},   {39, 48},   {40, 45},   {41, 47},   {42, 51},
        {43, 59},   {44, 61},   {45, 57},   {46, 58},   {47, 60},   {48, 23},   {49, 65},
        {50, 49},   {51, 22},   {53, 9},    {55, 37},   {56, 50},   {57, 66},   {58, 64},
        {59, 133},  {64, 195},  {65, 91},   {67, 63},   {69, 86},   {71, 77},   {75, 106},
        {76, 104},  {78, 82},   {79, 196},  {80, 197},  {81, 125},  {82, 90},   {83, 87},
        {84, 88},   {85, 89},   {86, 83},   {87, 84},   {88, 85},   {89, 79},   {90, 198},
        {91, 80},   {92, 81},   {96, 71},   {97, 72},   {98, 73},   {99, 69},   {100, 74},
        {101, 75},  {103, 95},  {105, 191}, {106, 194}, {107, 192}, {109, 76},  {111, 96},
        {113, 193}, {114, 118}, {115, 110}, {116, 112}, {117, 119}, {118, 70},  {119, 115},
        {120, 68},  {121, 117}, {122, 67},  {123, 113}, {124, 114}, {125, 116}, {126, 111},
    };
    return table;
}

class X11KeyTableTest : public ::testing::Test {
protected:
    X11KeyTableTest() : display(XOpenDisplay(nullptr)) {}
    ~X11KeyTableTest() override {
        if (display) XCloseDisplay(display);
    }
    Display* display;
};

TEST_F(X11KeyTableTest, EveryNamedKeyHasItsPositionBothWays) {
    ASSERT_NE(display, nullptr);
    const X11KeyTable table(display);
    int named = 0;
    for (std::uint16_t code = 0; code < 128; ++code) {
        const auto name = KeyCodeMap::tableName(code);
        if (!name) continue;
        ++named;
        SCOPED_TRACE(std::string(*name) + " (" + std::to_string(code) + ")");
        if (code == 63) {  // fn: no PC keyboard has the key
            EXPECT_EQ(table.keycodeFor(code), std::nullopt);
            continue;
        }
        const auto expected = evdevKeycodes().find(code);
        ASSERT_NE(expected, evdevKeycodes().end()) << "no expectation for this key";
        EXPECT_EQ(table.keycodeFor(code), expected->second);
        EXPECT_EQ(table.keyCodeFor(expected->second), code);
    }
    EXPECT_EQ(named, 106);
}

TEST_F(X11KeyTableTest, ModifierFlagsMapToTheModifiersQtUses) {
    ASSERT_NE(display, nullptr);
    const X11KeyTable table(display);
    struct Case {
        std::uint16_t key;  // the modifier's own key
        std::uint64_t flag;
        KeySym keysym;
    };
    for (const Case& c : std::vector<Case>{{55, 0x100000, XK_Control_L},
                                           {54, 0x100000, XK_Control_R},
                                           {59, 0x40000, XK_Super_L},
                                           {62, 0x40000, XK_Super_R},
                                           {58, 0x80000, XK_Alt_L},
                                           {61, 0x80000, XK_Alt_R},
                                           {56, 0x20000, XK_Shift_L},
                                           {60, 0x20000, XK_Shift_R},
                                           {57, 0x10000, XK_Caps_Lock}}) {
        SCOPED_TRACE(c.key);
        const auto keycode = table.keycodeFor(c.key);
        ASSERT_TRUE(keycode);
        EXPECT_EQ(table.keysymAt(*keycode, 0, 0), c.keysym);
        const unsigned int modifier = table.modifierOf(*keycode);
        EXPECT_NE(modifier, 0u);
        EXPECT_EQ(table.flagsFor(modifier, std::nullopt), c.flag);
        EXPECT_EQ(table.modifiersFor(c.flag), modifier);
    }
    // All at once, and the keys that carry the Function flag.
    const std::uint64_t all = 0x1F0000;
    const auto state = table.modifiersFor(all);
    ASSERT_TRUE(state);
    EXPECT_EQ(table.flagsFor(*state, std::uint16_t{40}), all);
    EXPECT_EQ(table.flagsFor(*state, std::uint16_t{96}), all | 0x800000);  // F5
    EXPECT_EQ(table.flagsFor(0, std::uint16_t{123}), 0x800000u);           // ←
    // NumLock and Lock are the modifiers a grab must not care about.
    EXPECT_EQ(table.ignorableModifiers() & LockMask, unsigned(LockMask));
    EXPECT_EQ(table.modifierOf(*table.keycodeFor(71)) & table.ignorableModifiers(),
              table.modifierOf(*table.keycodeFor(71)));
}

TEST_F(X11KeyTableTest, FindsTheKeyThatTypesASymbol) {
    ASSERT_NE(display, nullptr);
    const X11KeyTable table(display);
    struct Case {
        KeySym keysym;
        std::uint16_t key;
        bool shifted;
    };
    for (const Case& c : std::vector<Case>{{XK_h, 4, false},
                                           {XK_H, 4, true},
                                           {XK_comma, 43, false},
                                           {XK_exclam, 18, true},
                                           {XK_space, 49, false},
                                           {XK_Return, 36, false}}) {
        SCOPED_TRACE(c.keysym);
        const auto stroke = table.strokeFor(c.keysym, 0);
        ASSERT_TRUE(stroke);
        EXPECT_EQ(table.keyCodeFor(stroke->keycode), c.key);
        EXPECT_EQ(stroke->shifted, c.shifted);
    }
    EXPECT_FALSE(table.strokeFor(XK_odiaeresis, 0));  // not on the US layout
}

}  // namespace
}  // namespace qivra::platform
