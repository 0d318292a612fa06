#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    static void forEachField(Self& self, F&& f);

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

template <class Self, class F>
void Preferences::forEachField(Self& self, F&& f) {
    f("launchAtStartup", self.launchAtStartup);
    f("checkForUpdates", self.checkForUpdates);
    f("dontAnimateWindow", self.dontAnimateWindow);
    f("reportEachItem", self.reportEachItem);
    f("daysSaveReport", self.daysSaveReport);
    f("hotkeyConflictAlert", self.hotkeyConflictAlert);
    f("deactivateKeyCombo", self.deactivateKeyCombo);
    f("quietDefaultsVersion", self.quietDefaultsVersion);
    f("suggestNameNew", self.suggestNameNew);
    f("suggestNameModified", self.suggestNameModified);
    f("showRunParameters", self.showRunParameters);
    f("showActionsRunParameters", self.showActionsRunParameters);
    f("showActionsResultParameters", self.showActionsResultParameters);
    f("defaultShortcutRepeatCount", self.defaultShortcutRepeatCount);
    f("defaultShortcutUntilStopped", self.defaultShortcutUntilStopped);
    f("defaultShortcutPause", self.defaultShortcutPause);
    f("defaultCommandRepeatCount", self.defaultCommandRepeatCount);
    f("defaultCommandPause", self.defaultCommandPause);
    f("defaultCommandTimeout", self.defaultCommandTimeout);
    f("defaultCommandOnSuccess", self.defaultCommandOnSuccess);
    f("defaultCommandOnFailure", self.defaultCommandOnFailure);
    f("copyCommandsOnDuplicate", self.copyCommandsOnDuplicate);
    f("menuInBar", self.menuInBar);
    f("menuImageInBar", self.menuImageInBar);
    f("menuNameInBar", self.menuNameInBar);
    f("menuShowImage", self.menuShowImage);
    f("menuShowCombo", self.menuShowCombo);
    f("speechEnabled", self.speechEnabled);
    f("speechVoice", self.speechVoice);
    f("speechRate", self.speechRate);
    f("speechVolume", self.speechVolume);
    f("listenLanguage", self.listenLanguage);
    f("listenDuration", self.listenDuration);
    f("listenOnDevice", self.listenOnDevice);
    f("soundEnabled", self.soundEnabled);
    f("soundFeedback", self.soundFeedback);
    f("ttsProvider", self.ttsProvider);
    f("sttProvider", self.sttProvider);
    f("metaSTTMode", self.metaSTTMode);
    f("metaSTTKeywords", self.metaSTTKeywords);
    f("googleSTTMode", self.googleSTTMode);
    f("whisperModelPath", self.whisperModelPath);
    f("whisperModelSize", self.whisperModelSize);
    f("openaiTTSVoice", self.openaiTTSVoice);
    f("openaiTTSModel", self.openaiTTSModel);
    f("elevenLabsVoiceID", self.elevenLabsVoiceID);
    f("customTTSEndpoint", self.customTTSEndpoint);
    f("customSTTEndpoint", self.customSTTEndpoint);
    f("speechInputMethod", self.speechInputMethod);
    f("pushToTalkEnabled", self.pushToTalkEnabled);
    f("pushToTalkKeyCode", self.pushToTalkKeyCode);
    f("pushToTalkModifiers", self.pushToTalkModifiers);
    f("pushToTalkMode", self.pushToTalkMode);
    f("paletteShowActive", self.paletteShowActive);
    f("paletteLocationOrigin", self.paletteLocationOrigin);
    f("paletteLocation", self.paletteLocation);
    f("paletteTitleOutside", self.paletteTitleOutside);
    f("paletteOutsideTransparency", self.paletteOutsideTransparency);
    f("paletteItemsInWidth", self.paletteItemsInWidth);
    f("paletteItemsType", self.paletteItemsType);
    f("paletteItemsImageSize", self.paletteItemsImageSize);
    f("paletteItemsFontSize", self.paletteItemsFontSize);
    f("paletteDeactivatedDelay", self.paletteDeactivatedDelay);
}

}  // namespace qivra
