#include <gtest/gtest.h>

#include <cmath>

#include "models/palettes/PalettePresentation.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

const std::string fullPalette = R"({"contexts":[{"contextID":{"rawValue":2},"isActive":true}],
    "id":{"rawValue":1},"items":[{"isActive":true,"itemType":2,"params":{"shortcutRef":{"_0":{"rawValue":7}}}},
    {"isActive":false,"itemType":1,"params":{"actionRef":{"_0":{"rawValue":3}}}}],
    "itemsFontSize":12,"itemsImageSize":32,"itemsInWidth":0,"itemsType":6,
    "launchers":[{"isActive":true,"launcherID":{"rawValue":4}}],"location":"{10, 20}","locationOrigin":2,
    "name":"P","outsideTransparency":250,"showOnActivate":true,"titleOutside":false})";

TEST(PaletteTest, ReadsUnusualValuesUnchanged) {
    EXPECT_EQ(rewritten<Palette>(fullPalette), Json::parse(fullPalette));
    const Palette palette = readJson<Palette>(fullPalette);
    EXPECT_EQ(palette.outsideTransparency, 250);
    EXPECT_EQ(palette.itemsInWidth, 0);
    EXPECT_EQ(palette.locationOrigin, OriginType::bottomRight);
    EXPECT_EQ(palette.items[0].params,
              (PaletteItemParams{PaletteItemParams::Case::shortcutRef, 7}));
}

TEST(PaletteTest, EveryKeyButLocationAndEditorRectIsRequired) {
    Json document = Json::parse(fullPalette);
    document["location"] = nullptr;
    EXPECT_FALSE(coding::decodeValue<Palette>(document).location);
    EXPECT_FALSE(coding::encode(coding::decodeValue<Palette>(document)).contains("location"));
    for (const char* key : {"contexts", "launchers", "items", "showOnActivate", "itemsFontSize"}) {
        Json missing = Json::parse(fullPalette);
        missing.erase(key);
        EXPECT_EQ(readFailure<Palette>(missing.dump()),
                  std::string(key) + ": No value associated with key \"" + key + "\".");
    }
    struct Case {
        const char* key;
        Json value;
        const char* message;
    };
    for (const auto& [key, value, message] : std::initializer_list<Case>{
             {"locationOrigin", 4,
              "locationOrigin: Cannot initialize OriginType from invalid Int value 4"},
             {"itemsType", 7,
              "itemsType: Cannot initialize PaletteItemLayoutType from invalid Int value 7"},
         }) {
        Json changed = Json::parse(fullPalette);
        changed[key] = value;
        EXPECT_EQ(readFailure<Palette>(changed.dump()), message);
    }
    Json badItem = Json::parse(fullPalette);
    badItem["items"][0]["itemType"] = 0;
    EXPECT_EQ(readFailure<Palette>(badItem.dump()),
              "items[0].itemType: Cannot initialize PaletteItemType from invalid Int value 0");
    badItem = Json::parse(fullPalette);
    badItem["items"][0]["params"]["actionRef"] = {{"_0", {{"rawValue", 1}}}};
    EXPECT_EQ(readFailure<Palette>(badItem.dump()),
              "items[0].params: Invalid number of keys found, expected one.");
    Json other = Json::parse(fullPalette);
    other["editorRect"] = "r";
    EXPECT_NE(readJson<Palette>(other.dump()), readJson<Palette>(fullPalette));
}

TEST(PalettePresentationTest, EligibilityAndLaunchers) {
    Palette palette;
    EXPECT_TRUE(PalettePresentation::isEligible(palette, {}));
    palette.contexts = {{3, false}};
    EXPECT_FALSE(PalettePresentation::isEligible(palette, {3}));
    palette.contexts.push_back({4, true});
    EXPECT_TRUE(PalettePresentation::isEligible(palette, {4}));
    palette.launchers = {{8, false}};
    EXPECT_FALSE(PalettePresentation::referencesLauncher(palette, 8));
    palette.launchers.push_back({8, true});
    EXPECT_TRUE(PalettePresentation::referencesLauncher(palette, 8));
}

TEST(PalettePresentationTest, AlphaAndButtonMetrics) {
    EXPECT_DOUBLE_EQ(PalettePresentation::outsideAlpha(0), 1.0);
    EXPECT_DOUBLE_EQ(PalettePresentation::outsideAlpha(35), 0.65);
    EXPECT_DOUBLE_EQ(PalettePresentation::outsideAlpha(250), 0.0);
    EXPECT_DOUBLE_EQ(PalettePresentation::outsideAlpha(-5), 1.0);

    using L = PaletteItemLayoutType;
    using P = PaletteImagePlacement;
    struct Case {
        L layout;
        std::int64_t image;
        double w, h;
        PaletteButtonMetrics metrics;
    };
    for (const auto& [layout, image, w, h, metrics] : std::initializer_list<Case>{
             {L::imageOnly, 0, 10, 10, {3, 3, false, true, P::only}},
             {L::imageOnly, -4, 10, 10, {3, 3, false, true, P::only}},
             {L::noImage, 32, 10, 12, {26, 18, true, false, P::none}},
             {L::noImage, 32, 40, 20, {42, 22, true, false, P::none}},
             {L::imageRight, 32, 40, 14, {74, 34, true, true, P::right}},
             {L::imageLeft, 32, 40, 14, {74, 34, true, true, P::left}},
             {L::imageBottom, 32, 40, 14, {42, 48, true, true, P::below}},
             {L::imageTop, 32, 40, 14, {42, 48, true, true, P::above}},
             {L::imageOver, 32, 40, 14, {42, 34, true, true, P::overlaps}},
             {L::imageRight, 32, -3, NAN, {34, 34, true, true, P::right}},
         }) {
        EXPECT_EQ(PalettePresentation::buttonMetrics(layout, image, w, h), metrics)
            << coding::toRaw(layout) << " " << image;
    }
}

TEST(PalettePresentationTest, Grid) {
    struct Case {
        std::int64_t count, width;
        PaletteGrid grid;
    };
    for (const auto& [count, width, grid] : std::initializer_list<Case>{{5, 4, {4, 2}},
                                                                        {3, 4, {3, 1}},
                                                                        {8, 4, {4, 2}},
                                                                        {5, 0, {1, 5}},
                                                                        {0, 4, {1, 0}},
                                                                        {1, 16, {1, 1}},
                                                                        {-2, 4, {1, 0}}}) {
        EXPECT_EQ(PalettePresentation::grid(count, width), grid) << count << " " << width;
    }
}

TEST(PalettePresentationTest, ParsedOffset) {
    struct Case {
        std::optional<std::string> location;
        PalettePoint offset;
    };
    for (const auto& [location, offset] : std::initializer_list<Case>{
             {std::nullopt, {32, 32}},
             {"", {32, 32}},
             {"100,50", {100, 50}},
             {" {10, 20} \n", {10, 20}},
             {"10", {10, 32}},
             {"abc,7", {32, 7}},
             {"-5, 3.5", {-5, 3.5}},
             {"(10,20)", {32, 32}},
             {",7", {7, 32}},
             {"5,,7", {5, 7}},
             {"0x10,1e1", {16, 10}},
             {"1 ,\t2\t", {1, 2}},
             {"5\n,6", {32, 6}},
         }) {
        EXPECT_EQ(PalettePresentation::parsedOffset(location), offset)
            << location.value_or("<absent>");
    }
}

TEST(PalettePresentationTest, FrameOriginMovesInwardFromTheCorner) {
    Palette palette;
    struct Case {
        OriginType origin;
        PalettePoint point;
    };
    for (const auto& [origin, point] : std::initializer_list<Case>{
             {OriginType::bottomRight, {1308, 57}},
             {OriginType::topLeft, {32, 808}},
             {OriginType::topRight, {1308, 808}},
             {OriginType::bottomLeft, {32, 57}},
         }) {
        palette.locationOrigin = origin;
        EXPECT_EQ(PalettePresentation::frameOrigin(palette, 100, 60, 0, 25, 1440, 900), point);
    }
    palette.location = "-10,0";
    palette.locationOrigin = OriginType::topLeft;
    EXPECT_EQ(PalettePresentation::frameOrigin(palette, 100, 60, 0, 25, 1440, 900),
              (PalettePoint{-10, 840}));
}

}  // namespace
}  // namespace qivra
