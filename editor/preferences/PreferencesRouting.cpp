#include "editor/preferences/PreferencesRouting.h"

#include "editor/shell/Manual.h"

namespace qivra::editor::PreferencesRouting {

using Tab = PreferencesPrimaryTab;
using Route = PreferencesTab;

const std::array<PrimaryTabEntry, 6>& primaryTabs() {
    static constexpr std::array<PrimaryTabEntry, 6> entries{{
        {Tab::general, "General", "switch.2"},
        {Tab::palettes, "Palettes", "paintpalette"},
        {Tab::speechAndSound, "Speech", "waveform"},
        {Tab::permissions, "Permissions", "hand.raised.fill"},
        {Tab::coach, "AI Coach", "sparkles"},
        {Tab::about, "About", "info.circle"},
    }};
    return entries;
}

PreferencesTab currentRoute(const std::optional<nlohmann::json>& stored) {
    if (!stored || !stored->is_number_integer()) return Route::general;
    const auto raw = stored->get<std::int64_t>();
    for (const auto& known : coding::RawCoding<Route>::cases)
        if (known.raw == raw) return known.value;
    return Route::general;
}

PreferencesPrimaryTab primaryTabOf(PreferencesTab route) {
    switch (route) {
        case Route::general:
        case Route::commands:
        case Route::shortcuts:
        case Route::menus:
            return Tab::general;
        case Route::palettes:
            return Tab::palettes;
        case Route::audio:
        case Route::speech:
        case Route::textToSpeech:
        case Route::speechToText:
            return Tab::speechAndSound;
        case Route::coach:
            return Tab::coach;
        case Route::about:
            return Tab::about;
        case Route::permissions:
            return Tab::permissions;
    }
    return Tab::general;
}

PreferencesPane paneOf(PreferencesTab route) {
    switch (route) {
        case Route::general:
            return PreferencesPane::general;
        case Route::commands:
            return PreferencesPane::commands;
        case Route::shortcuts:
            return PreferencesPane::shortcuts;
        case Route::menus:
            return PreferencesPane::menus;
        case Route::palettes:
            return PreferencesPane::palettes;
        case Route::audio:
            return PreferencesPane::audio;
        case Route::speech:
        case Route::textToSpeech:
        case Route::speechToText:
            return PreferencesPane::speech;
        case Route::coach:
            return PreferencesPane::coach;
        case Route::about:
            return PreferencesPane::about;
        case Route::permissions:
            return PreferencesPane::permissions;
    }
    return PreferencesPane::general;
}

std::optional<PreferencesTab> routeOnChoosing(PreferencesPrimaryTab chosen,
                                              PreferencesTab current) {
    switch (chosen) {
        case Tab::general:
            if (primaryTabOf(current) == Tab::general) return std::nullopt;
            return Route::general;
        case Tab::palettes:
            return Route::palettes;
        case Tab::speechAndSound:
            if (primaryTabOf(current) == Tab::speechAndSound) return std::nullopt;
            return Route::speech;
        case Tab::permissions:
            return Route::permissions;
        case Tab::coach:
            return Route::coach;
        case Tab::about:
            return Route::about;
    }
    return std::nullopt;
}

const std::vector<PreferencesSegment>& segments(PreferencesPrimaryTab tab) {
    static const std::vector<PreferencesSegment> general{{"General", Route::general},
                                                         {"Commands", Route::commands},
                                                         {"Shortcuts", Route::shortcuts},
                                                         {"Menus", Route::menus}};
    static const std::vector<PreferencesSegment> speech{{"Speech", Route::speech},
                                                        {"Audio", Route::audio}};
    static const std::vector<PreferencesSegment> none;
    if (tab == Tab::general) return general;
    if (tab == Tab::speechAndSound) return speech;
    return none;
}

std::optional<std::size_t> markedSegment(PreferencesTab current) {
    const auto& bar = segments(primaryTabOf(current));
    for (std::size_t i = 0; i < bar.size(); ++i)
        if (bar[i].route == current) return i;
    return std::nullopt;
}

std::string_view helpChapter(PreferencesPrimaryTab tab) {
    switch (tab) {
        case Tab::general:
            return ManualSection::preferences;
        case Tab::palettes:
            return ManualSection::palettes;
        case Tab::speechAndSound:
            return ManualSection::speech;
        case Tab::permissions:
            return ManualSection::permissions;
        case Tab::coach:
            return ManualSection::aiCoach;
        case Tab::about:
            return {};
    }
    return {};
}

}  // namespace qivra::editor::PreferencesRouting
