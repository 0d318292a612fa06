#include "models/preferences/Preferences.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "models/menus/QVMenu.h"
#include "models/palettes/PalettePresentation.h"
#include "models/text/UnicodeText.h"

namespace qivra {

namespace {

// A seconds value for a 32-bit field: negative and NaN become 0.
float nonNegativeSeconds(double seconds) {
    return seconds >= 0 ? static_cast<float>(seconds) : 0.0f;
}

// Rounded half away from zero; values beyond the 64-bit range saturate.
std::int64_t roundedCoordinate(double value) {
    const double rounded = std::round(value);
    if (std::isnan(rounded)) return 0;
    if (rounded >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

// "x,y" in decimal, no spaces.
std::string locationText(std::int64_t x, std::int64_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

void Preferences::applyQuietDefaultsIfNeeded() {
    if (quietDefaultsVersion > 0) return;
    reportEachItem = false;
    soundEnabled = false;
    soundFeedback = false;
    quietDefaultsVersion = 1;
}

RunParams Preferences::commandRunParams() const {
    return {defaultCommandRepeatCount > 0 ? defaultCommandRepeatCount : -1,
            nonNegativeSeconds(defaultCommandPause)};
}

ResultParams Preferences::commandResultParams() const {
    const ResultAction onSuccess = defaultCommandOnSuccess >= 1 && defaultCommandOnSuccess <= 6
                                       ? *resultActionFromRaw(defaultCommandOnSuccess)
                                       : ResultAction::continueNext;
    const ResultAction onFailure = defaultCommandOnFailure >= 0 && defaultCommandOnFailure <= 5
                                       ? *resultActionFromRaw(defaultCommandOnFailure)
                                       : ResultAction::askUser;
    return {onSuccess, onFailure, nonNegativeSeconds(defaultCommandTimeout)};
}

std::int64_t Preferences::newShortcutRepeatCount() const {
    if (defaultShortcutUntilStopped) return 0;
    return std::max<std::int64_t>(defaultShortcutRepeatCount, 1);
}

float Preferences::newShortcutRepeatPause() const {
    return nonNegativeSeconds(defaultShortcutPause);
}

void Preferences::applyMenuDefaults(QVMenu& menu) const {
    menu.inBar = menuInBar;
    menu.imageInBar = menuImageInBar;
    menu.nameInBar = menuNameInBar;
    menu.showImage = menuShowImage;
    menu.showCombo = menuShowCombo;
}

void Preferences::applyPaletteDefaults(Palette& palette) const {
    palette.showOnActivate = paletteShowActive;
    palette.locationOrigin =
        coding::fromRaw<OriginType>(paletteLocationOrigin).value_or(OriginType::topLeft);
    const IntegerPoint point = paletteLocationPoint(paletteLocation);
    palette.location = locationText(point.x, point.y);
    palette.titleOutside = paletteTitleOutside;
    palette.outsideTransparency = std::clamp<std::int64_t>(paletteOutsideTransparency, 0, 100);
    palette.itemsInWidth = std::max<std::int64_t>(paletteItemsInWidth, 1);
    palette.itemsType = coding::fromRaw<PaletteItemLayoutType>(paletteItemsType)
                            .value_or(PaletteItemLayoutType::imageOnly);
    palette.itemsImageSize = std::max<std::int64_t>(paletteItemsImageSize, 1);
    palette.itemsFontSize = std::max<std::int64_t>(paletteItemsFontSize, 1);
}

void Preferences::setMenuDisplayedInBar(bool displayed) {
    menuInBar = displayed;
    if (!displayed) {
        menuImageInBar = false;
        menuNameInBar = false;
    }
}

void Preferences::setPaletteLocation(std::int64_t x, std::int64_t y) {
    paletteLocation = locationText(x, y);
}

IntegerPoint Preferences::paletteLocationPoint(const std::optional<std::string>& location) {
    const PalettePoint offset = PalettePresentation::parsedOffset(location);
    return {roundedCoordinate(offset.x), roundedCoordinate(offset.y)};
}

float Preferences::clampedSpeechVolume(double volume) {
    if (!(volume >= 0)) return 0;
    return volume > 1 ? 1.0f : static_cast<float>(volume);
}

std::string Preferences::listenLanguageFor(const std::optional<std::string>& stored) {
    const std::string language = platform::trimmedWhitespace(stored.value_or(""));
    return language.empty() ? "en-US" : language;
}

double Preferences::listenDurationFor(std::int64_t stored) {
    return static_cast<double>(std::clamp<std::int64_t>(stored, 5, 120));
}

bool Preferences::playsShortcutFeedback(bool soundEnabled, bool soundFeedback) {
    return soundEnabled && soundFeedback;
}

std::string Preferences::whisperModelID(std::string_view size) {
    constexpr std::array<std::string_view, 6> known{"tiny",   "base",  "small",
                                                    "medium", "large", "large-v3"};
    return std::find(known.begin(), known.end(), size) != known.end() ? std::string(size) : "base";
}

std::optional<std::size_t> Preferences::fieldPosition(std::string_view key) {
    const Preferences layout;
    std::optional<std::size_t> found;
    std::size_t position = 0;
    forEachField(layout, [&](std::string_view name, const auto&) {
        if (name == key) found = position;
        ++position;
    });
    return found;
}

Preferences::FieldSet Preferences::differingFields(const Preferences& a, const Preferences& b) {
    // Each field's comparison inlined: the window asks this on every change
    // of a setting.
    FieldSet differing;
    std::size_t position = 0;
    forEachMember([&](const char*, auto member) __attribute__((always_inline)) {
        if (!(a.*member == b.*member)) differing[position] = true;
        ++position;
    });
    return differing;
}

void Preferences::assignField(std::size_t position, Preferences& to, const Preferences& from) {
    std::size_t at = 0;
    forEachMember([&](const char*, auto member) __attribute__((always_inline)) {
        if (at++ == position) to.*member = from.*member;
    });
}

void to_json(Json& out, const Preferences& preferences) {
    out = Json::object();
    Preferences::forEachField(preferences, [&](const char* key, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            coding::putIfPresent(out, key, field);
        else
            coding::put(out, key, field);
    });
}

void from_json(const Json& in, Preferences& preferences) {
    coding::expectObject(in);
    preferences = Preferences();
    Preferences::forEachField(preferences, [&](std::string_view key, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if (key == "quietDefaultsVersion") return;
        if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            field = coding::ifPresent<std::string>(in, key);
        else
            field = coding::withDefault(in, key, field);
    });
    // Missing means the document predates the migration: version 0.
    preferences.quietDefaultsVersion =
        coding::withDefault<std::int64_t>(in, "quietDefaultsVersion", 0);
    preferences.applyQuietDefaultsIfNeeded();
}

}  // namespace qivra
