#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "models/commands/ActionReference.h"
#include "models/json/Coding.h"

namespace qivra {

struct QVMenu;
struct Palette;

struct IntegerPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const IntegerPoint&, const IntegerPoint&) = default;
};

// The user's settings that travel with the document. Every key may be
// missing when read; a document from before the quiet-defaults migration
// has its report-each-item and sound flags cleared once.
struct Preferences {
    bool launchAtStartup = false;
    bool checkForUpdates = true;
    bool dontAnimateWindow = true;
    bool reportEachItem = false;
    std::int64_t daysSaveReport = 0;
    bool hotkeyConflictAlert = true;
    bool deactivateKeyCombo = false;
    std::int64_t quietDefaultsVersion = 1;
    bool suggestNameNew = true;
    bool suggestNameModified = true;
    bool showRunParameters = true;
    bool showActionsRunParameters = true;
    bool showActionsResultParameters = true;
    std::int64_t defaultShortcutRepeatCount = 1;
    bool defaultShortcutUntilStopped = false;
    double defaultShortcutPause = 0.0;
    std::int64_t defaultCommandRepeatCount = 1;
    double defaultCommandPause = 0.0;
    double defaultCommandTimeout = 999.0;
    std::int64_t defaultCommandOnSuccess = 0;  // raw ResultAction
    std::int64_t defaultCommandOnFailure = 2;  // raw ResultAction
    bool copyCommandsOnDuplicate = true;
    bool menuInBar = true;
    bool menuImageInBar = true;
    bool menuNameInBar = true;
    bool menuShowImage = true;
    bool menuShowCombo = true;
    bool speechEnabled = true;
    std::string speechVoice = "Samantha";
    std::int64_t speechRate = 180;
    double speechVolume = 1.0;
    std::string listenLanguage = "en-US";
    std::int64_t listenDuration = 5;
    bool listenOnDevice = true;
    bool soundEnabled = false;
    bool soundFeedback = false;
    std::string ttsProvider = "apple";
    std::string sttProvider = "apple";
    std::string metaSTTMode = "PUSH_TO_TALK";
    std::string metaSTTKeywords = "";
    std::string googleSTTMode = "interactions";
    std::string whisperModelPath = "";
    std::string whisperModelSize = "base";
    std::string openaiTTSVoice = "alloy";
    std::string openaiTTSModel = "tts-1";
    std::string elevenLabsVoiceID = "";
    std::string customTTSEndpoint = "";
    std::string customSTTEndpoint = "";
    std::string speechInputMethod = "type";
    bool pushToTalkEnabled = true;
    std::int64_t pushToTalkKeyCode = 49;         // Space
    std::int64_t pushToTalkModifiers = 0x80000;  // Option
    std::string pushToTalkMode = "toggle";
    bool paletteShowActive = true;
    std::int64_t paletteLocationOrigin = 0;  // raw OriginType
    std::optional<std::string> paletteLocation{};
    bool paletteTitleOutside = true;
    std::int64_t paletteOutsideTransparency = 100;
    std::int64_t paletteItemsInWidth = 4;
    std::int64_t paletteItemsType = 1;  // raw PaletteItemLayoutType
    std::int64_t paletteItemsImageSize = 32;
    std::int64_t paletteItemsFontSize = 12;
    float paletteDeactivatedDelay = 0.5f;

    // Calls f(key, field) for every field, in declared order.
    template <class Self, class F>
    static void forEachField(Self& self, F&& f) {
        forEachFieldOf(std::forward<F>(f), self);
    }
    // Calls f(key, field of each record) for every field, in declared order.
    template <class F, class... Self>
    static void forEachFieldOf(F&& f, Self&... records) {
        forEachMember([&](const char* key, auto member) { f(key, (records.*member)...); });
    }
    // Calls f(key, pointer to the member) for every field, in declared order.
    template <class F>
    static void forEachMember(F&& f);

    // How many fields forEachField visits; a field's position is its place
    // in that order.
    static constexpr std::size_t fieldCount = 63;
    using FieldSet = std::bitset<fieldCount>;
    // The position of the field stored as `key`, if there is one.
    static std::optional<std::size_t> fieldPosition(std::string_view key);
    // The positions of the fields whose values differ between `a` and `b`.
    static FieldSet differingFields(const Preferences& a, const Preferences& b);
    // Copies the field at `position` of `from` into `to`.
    static void assignField(std::size_t position, Preferences& to, const Preferences& from);

    void applyQuietDefaultsIfNeeded();

    // What a new command's reference gets.
    RunParams commandRunParams() const;
    ResultParams commandResultParams() const;
    // What a new shortcut gets: 0 repeats until stopped.
    std::int64_t newShortcutRepeatCount() const;
    float newShortcutRepeatPause() const;

    void applyMenuDefaults(QVMenu& menu) const;
    void applyPaletteDefaults(Palette& palette) const;
    // Off also turns the image and the name in the bar off.
    void setMenuDisplayedInBar(bool displayed);
    void setPaletteLocation(std::int64_t x, std::int64_t y);

    static IntegerPoint paletteLocationPoint(const std::optional<std::string>& location);
    static float clampedSpeechVolume(double volume);
    // Trimmed, "en-US" when absent or blank. (Named apart from the field.)
    static std::string listenLanguageFor(const std::optional<std::string>& stored);
    // Seconds, clamped to 5-120.
    static double listenDurationFor(std::int64_t stored);
    static bool playsShortcutFeedback(bool soundEnabled, bool soundFeedback);
    // One of the known whisper model sizes, else "base".
    static std::string whisperModelID(std::string_view size);

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

void to_json(Json& out, const Preferences& preferences);
void from_json(const Json& in, Preferences& preferences);

template <class F>
void Preferences::forEachMember(F&& f) {
    f("launchAtStartup", &Preferences::launchAtStartup);
    f("checkForUpdates", &Preferences::checkForUpdates);
    f("dontAnimateWindow", &Preferences::dontAnimateWindow);
    f("reportEachItem", &Preferences::reportEachItem);
    f("daysSaveReport", &Preferences::daysSaveReport);
    f("hotkeyConflictAlert", &Preferences::hotkeyConflictAlert);
    f("deactivateKeyCombo", &Preferences::deactivateKeyCombo);
    f("quietDefaultsVersion", &Preferences::quietDefaultsVersion);
    f("suggestNameNew", &Preferences::suggestNameNew);
    f("suggestNameModified", &Preferences::suggestNameModified);
    f("showRunParameters", &Preferences::showRunParameters);
    f("showActionsRunParameters", &Preferences::showActionsRunParameters);
    f("showActionsResultParameters", &Preferences::showActionsResultParameters);
    f("defaultShortcutRepeatCount", &Preferences::defaultShortcutRepeatCount);
    f("defaultShortcutUntilStopped", &Preferences::defaultShortcutUntilStopped);
    f("defaultShortcutPause", &Preferences::defaultShortcutPause);
    f("defaultCommandRepeatCount", &Preferences::defaultCommandRepeatCount);
    f("defaultCommandPause", &Preferences::defaultCommandPause);
    f("defaultCommandTimeout", &Preferences::defaultCommandTimeout);
    f("defaultCommandOnSuccess", &Preferences::defaultCommandOnSuccess);
    f("defaultCommandOnFailure", &Preferences::defaultCommandOnFailure);
    f("copyCommandsOnDuplicate", &Preferences::copyCommandsOnDuplicate);
    f("menuInBar", &Preferences::menuInBar);
    f("menuImageInBar", &Preferences::menuImageInBar);
    f("menuNameInBar", &Preferences::menuNameInBar);
    f("menuShowImage", &Preferences::menuShowImage);
    f("menuShowCombo", &Preferences::menuShowCombo);
    f("speechEnabled", &Preferences::speechEnabled);
    f("speechVoice", &Preferences::speechVoice);
    f("speechRate", &Preferences::speechRate);
    f("speechVolume", &Preferences::speechVolume);
    f("listenLanguage", &Preferences::listenLanguage);
    f("listenDuration", &Preferences::listenDuration);
    f("listenOnDevice", &Preferences::listenOnDevice);
    f("soundEnabled", &Preferences::soundEnabled);
    f("soundFeedback", &Preferences::soundFeedback);
    f("ttsProvider", &Preferences::ttsProvider);
    f("sttProvider", &Preferences::sttProvider);
    f("metaSTTMode", &Preferences::metaSTTMode);
    f("metaSTTKeywords", &Preferences::metaSTTKeywords);
    f("googleSTTMode", &Preferences::googleSTTMode);
    f("whisperModelPath", &Preferences::whisperModelPath);
    f("whisperModelSize", &Preferences::whisperModelSize);
    f("openaiTTSVoice", &Preferences::openaiTTSVoice);
    f("openaiTTSModel", &Preferences::openaiTTSModel);
    f("elevenLabsVoiceID", &Preferences::elevenLabsVoiceID);
    f("customTTSEndpoint", &Preferences::customTTSEndpoint);
    f("customSTTEndpoint", &Preferences::customSTTEndpoint);
    f("speechInputMethod", &Preferences::speechInputMethod);
    f("pushToTalkEnabled", &Preferences::pushToTalkEnabled);
    f("pushToTalkKeyCode", &Preferences::pushToTalkKeyCode);
    f("pushToTalkModifiers", &Preferences::pushToTalkModifiers);
    f("pushToTalkMode", &Preferences::pushToTalkMode);
    f("paletteShowActive", &Preferences::paletteShowActive);
    f("paletteLocationOrigin", &Preferences::paletteLocationOrigin);
    f("paletteLocation", &Preferences::paletteLocation);
    f("paletteTitleOutside", &Preferences::paletteTitleOutside);
    f("paletteOutsideTransparency", &Preferences::paletteOutsideTransparency);
    f("paletteItemsInWidth", &Preferences::paletteItemsInWidth);
    f("paletteItemsType", &Preferences::paletteItemsType);
    f("paletteItemsImageSize", &Preferences::paletteItemsImageSize);
    f("paletteItemsFontSize", &Preferences::paletteItemsFontSize);
    f("paletteDeactivatedDelay", &Preferences::paletteDeactivatedDelay);
}

}  // namespace qivra
