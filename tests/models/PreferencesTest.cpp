#include <gtest/gtest.h>

#include "models/menus/QVMenu.h"
#include "models/palettes/Palette.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "models/preferences/Preferences.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;

TEST(PreferencesTest, EmptyObjectReadsAsDefaults) {
    EXPECT_EQ(readJson<Preferences>("{}"), Preferences());
    const Json written = coding::encode(Preferences());
    EXPECT_EQ(written.size(), 62u);  // every field but the absent palette location
    EXPECT_FALSE(written.contains("paletteLocation"));
    EXPECT_EQ(written["paletteDeactivatedDelay"].dump(), "0.5");
    EXPECT_EQ(written["pushToTalkModifiers"], 524288);
    EXPECT_EQ(readJson<Preferences>(written.dump()), Preferences());
}

TEST(PreferencesTest, QuietDefaultsMigration) {
    const Preferences old = readJson<Preferences>(
        R"({"soundEnabled":true,"soundFeedback":true,"reportEachItem":true})");
    EXPECT_FALSE(old.soundEnabled || old.soundFeedback || old.reportEachItem);
    EXPECT_EQ(old.quietDefaultsVersion, 1);
    EXPECT_TRUE(
        readJson<Preferences>(R"({"soundEnabled":true,"quietDefaultsVersion":1})").soundEnabled);
    const Preferences negative =
        readJson<Preferences>(R"({"soundEnabled":true,"quietDefaultsVersion":-3})");
    EXPECT_FALSE(negative.soundEnabled);
    EXPECT_EQ(negative.quietDefaultsVersion, 1);
    EXPECT_EQ(readJson<Preferences>(R"({"quietDefaultsVersion":4})").quietDefaultsVersion, 4);
}

// Gives a field of Preferences another value than it has.
template <class Field>
void changeField(Field& field) {
    if constexpr (std::is_same_v<Field, bool>)
        field = !field;
    else if constexpr (std::is_same_v<Field, std::string>)
        field += "x";
    else if constexpr (std::is_same_v<Field, std::optional<std::string>>)
        field = field == "3,4" ? "4,3" : "3,4";
    else
        field = field + 2;
}

TEST(PreferencesTest, EveryKeyRoundTripsAndWrongTypesFail) {
    Preferences changed;
    Preferences::forEachField(changed, [](const char*, auto& field) { changeField(field); });
    const Json written = coding::encode(changed);
    EXPECT_EQ(written.size(), 63u);
    EXPECT_EQ(readJson<Preferences>(written.dump()), changed);
    EXPECT_EQ(readFailure<Preferences>(R"({"speechRate":"fast"})"),
              "speechRate: Expected to decode integer but found string instead.");
    EXPECT_EQ(readFailure<Preferences>(R"({"daysSaveReport":9223372036854775808})"),
              "daysSaveReport: Parsed JSON number <9223372036854775808> does not fit in integer.");
    EXPECT_FALSE(readJson<Preferences>(R"({"paletteLocation":null})").paletteLocation);
}

// Each field changed alone is the one field found changed, at the position
// its name gives; every field has a position below fieldCount.
TEST(PreferencesTest, DifferingFieldsNameExactlyTheFieldsChanged) {
    const Preferences before;
    EXPECT_TRUE(Preferences::differingFields(before, before).none());
    std::size_t fields = 0;
    Preferences::forEachField(before, [&](std::string_view key, const auto&) {
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(Preferences::fieldPosition(key), fields);
        Preferences after = before;
        std::size_t at = 0;
        Preferences::forEachField(after, [&](std::string_view, auto& field) {
            if (at++ == fields) changeField(field);
        });
        Preferences::FieldSet expected;
        expected.set(fields);
        EXPECT_EQ(Preferences::differingFields(before, after), expected);
        EXPECT_EQ(Preferences::differingFields(after, before), expected);
        ++fields;
    });
    EXPECT_EQ(fields, Preferences::fieldCount);
    EXPECT_FALSE(Preferences::fieldPosition("noSuchField"));
    Preferences several = before;
    several.menuInBar = false;
    several.paletteLocation = "1,2";
    several.paletteDeactivatedDelay = 2;
    EXPECT_EQ(Preferences::differingFields(before, several).count(), 3u);
}

TEST(PreferencesTest, NewCommandAndShortcutParameters) {
    Preferences preferences;
    preferences.defaultCommandOnSuccess = 7;
    preferences.defaultCommandOnFailure = -1;
    preferences.defaultCommandTimeout = -5;
    EXPECT_EQ(preferences.commandResultParams(),
              (ResultParams{ResultAction::continueNext, ResultAction::askUser, 0}));
    preferences.defaultCommandOnSuccess = 4;
    preferences.defaultCommandOnFailure = 5;
    preferences.defaultCommandTimeout = NAN;
    EXPECT_EQ(preferences.commandResultParams(),
              (ResultParams{ResultAction::reportAndStop, ResultAction::messageAndStop, 0}));
    preferences.defaultCommandOnFailure = 6;
    EXPECT_EQ(preferences.commandResultParams().onFailure, ResultAction::askUser);

    preferences.defaultCommandRepeatCount = 0;
    preferences.defaultCommandPause = -2.5;
    EXPECT_EQ(preferences.commandRunParams(), (RunParams{-1, 0}));
    preferences.defaultCommandRepeatCount = 3;
    preferences.defaultCommandPause = 0.1;
    EXPECT_EQ(preferences.commandRunParams(), (RunParams{3, 0.1f}));

    preferences.defaultShortcutRepeatCount = -4;
    EXPECT_EQ(preferences.newShortcutRepeatCount(), 1);
    preferences.defaultShortcutUntilStopped = true;
    EXPECT_EQ(preferences.newShortcutRepeatCount(), 0);
    preferences.defaultShortcutPause = -1;
    EXPECT_EQ(preferences.newShortcutRepeatPause(), 0.0f);
}

TEST(PreferencesTest, MenuAndPaletteDefaults) {
    Preferences preferences;
    preferences.menuImageInBar = false;
    preferences.setMenuDisplayedInBar(true);
    EXPECT_FALSE(preferences.menuImageInBar);
    EXPECT_TRUE(preferences.menuNameInBar);
    preferences.setMenuDisplayedInBar(false);
    EXPECT_FALSE(preferences.menuInBar || preferences.menuImageInBar || preferences.menuNameInBar);
    QVMenu menu;
    menu.name = "kept";
    preferences.menuShowCombo = false;
    preferences.applyMenuDefaults(menu);
    EXPECT_FALSE(menu.inBar || menu.imageInBar || menu.nameInBar || menu.showCombo);
    EXPECT_TRUE(menu.showImage);
    EXPECT_EQ(menu.name, "kept");

    preferences.paletteOutsideTransparency = 150;
    preferences.paletteItemsType = 9;
    preferences.paletteLocationOrigin = 4;
    preferences.paletteItemsInWidth = -2;
    preferences.paletteItemsFontSize = 0;
    Palette palette;
    palette.itemsType = PaletteItemLayoutType::noImage;
    preferences.applyPaletteDefaults(palette);
    EXPECT_EQ(palette.outsideTransparency, 100);
    EXPECT_EQ(palette.itemsType, PaletteItemLayoutType::imageOnly);
    EXPECT_EQ(palette.locationOrigin, OriginType::topLeft);
    EXPECT_EQ(palette.location, "32,32");
    EXPECT_EQ(palette.itemsInWidth, 1);
    EXPECT_EQ(palette.itemsFontSize, 1);

    preferences.setPaletteLocation(40, -12);
    EXPECT_EQ(preferences.paletteLocation, "40,-12");
    EXPECT_EQ(Preferences::paletteLocationPoint("2.5,-2.5"), (IntegerPoint{3, -3}));
    EXPECT_EQ(Preferences::paletteLocationPoint("1e300,x"), (IntegerPoint{INT64_MAX, 32}));
}

TEST(PreferencesTest, SpeechRules) {
    EXPECT_EQ(Preferences::listenDurationFor(0), 5.0);
    EXPECT_EQ(Preferences::listenDurationFor(300), 120.0);
    EXPECT_EQ(Preferences::listenDurationFor(30), 30.0);
    EXPECT_EQ(Preferences::listenLanguageFor(" de-DE \n"), "de-DE");
    EXPECT_EQ(Preferences::listenLanguageFor("   "), "en-US");
    EXPECT_EQ(Preferences::listenLanguageFor(std::nullopt), "en-US");
    EXPECT_EQ(Preferences::whisperModelID("Large"), "base");
    EXPECT_EQ(Preferences::whisperModelID("large-v3"), "large-v3");
    EXPECT_EQ(Preferences::clampedSpeechVolume(-1), 0.0f);
    EXPECT_EQ(Preferences::clampedSpeechVolume(NAN), 0.0f);
    EXPECT_EQ(Preferences::clampedSpeechVolume(2), 1.0f);
    EXPECT_EQ(Preferences::clampedSpeechVolume(0.25), 0.25f);
    EXPECT_TRUE(Preferences::playsShortcutFeedback(true, true));
    EXPECT_FALSE(Preferences::playsShortcutFeedback(true, false));
}

TEST(AppPreferenceKeysTest, TabsConvertByNumber) {
    EXPECT_EQ(coding::fromRaw<PreferencesTab>(10), PreferencesTab::about);
    EXPECT_EQ(coding::fromRaw<PreferencesTab>(14), std::nullopt);
    EXPECT_EQ(coding::fromRaw<PreferencesTab>(8), std::nullopt);
    EXPECT_EQ(AppPreferenceKeys::explainHotkeyEnabled, "qvExplainViaQivraHotkeyEnabled");
}

}  // namespace
}  // namespace qivra
