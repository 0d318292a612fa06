#pragma once

#include <array>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// Settings of the application itself, kept in the user defaults rather than
// in the document, and the notifications that announce their changes.
struct AppPreferenceKeys {
    static constexpr std::string_view openEditorAtLaunch = "qvOpenEditorAtLaunch";
    static constexpr std::string_view showGuideSignsInEditor = "qvShowGuideSignsInEditor";
    static constexpr std::string_view keepInDockAndAppSwitcher = "qvKeepInDockAndAppSwitcher";
    static constexpr std::string_view guideOverlayEnabled = "qvGuideOverlayEnabled";
    static constexpr std::string_view speakUnderPointer = "qvVerbalGuideSpeakUnderPointer";
    // Absent or not a Boolean counts as on.
    static constexpr std::string_view explainHotkeyEnabled = "qvExplainViaQivraHotkeyEnabled";
    static constexpr std::string_view selectedPreferencesTab = "qvSelectedPreferencesTab";
    // Set as the first-run introduction is first offered.
    static constexpr std::string_view hasCompletedOnboarding = "hasCompletedOnboarding";

    static constexpr std::string_view dockVisibilityDidChange = "qvDockVisibilityDidChange";
    static constexpr std::string_view guidePreferenceDidChange = "qvGuidePreferenceDidChange";
    static constexpr std::string_view guideSetupRequested = "qvGuideSetupRequested";
};

struct AppPreferenceDefaults {
    static constexpr bool keepInDockAndAppSwitcher = false;
};

// The tabs of the preferences window, stored by number.
enum class PreferencesTab {
    general = 0,
    commands = 1,
    shortcuts = 2,
    menus = 3,
    palettes = 4,
    audio = 5,
    speech = 6,
    coach = 7,
    about = 10,
    permissions = 11,
    textToSpeech = 12,
    speechToText = 13,
};

template <>
struct coding::RawCoding<PreferencesTab> {
    static constexpr std::string_view typeName = "PreferencesTab";
    static constexpr std::array<RawCase<PreferencesTab, int>, 12> cases{{
        {PreferencesTab::general, 0},
        {PreferencesTab::commands, 1},
        {PreferencesTab::shortcuts, 2},
        {PreferencesTab::menus, 3},
        {PreferencesTab::palettes, 4},
        {PreferencesTab::audio, 5},
        {PreferencesTab::speech, 6},
        {PreferencesTab::coach, 7},
        {PreferencesTab::about, 10},
        {PreferencesTab::permissions, 11},
        {PreferencesTab::textToSpeech, 12},
        {PreferencesTab::speechToText, 13},
    }};
};

}  // namespace qivra
