#include "editor/speech/SpeechTypes.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

std::string_view rawValue(SpeechInteractionMode mode) {
    return mode == SpeechInteractionMode::coach ? "coach" : "dictate";
}

std::string_view label(SpeechInteractionMode mode) {
    return mode == SpeechInteractionMode::coach ? "Coach" : "Dictate";
}

std::optional<SpeechInteractionMode> speechInteractionModeFrom(std::string_view raw) {
    if (raw == "dictate") return SpeechInteractionMode::dictate;
    if (raw == "coach") return SpeechInteractionMode::coach;
    return std::nullopt;
}

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The default locale's comparison of texts, as people sort names.
class LocalizedOrder {
public:
    LocalizedOrder() {
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(icu::Locale::getDefault(), status));
        if (U_FAILURE(status)) collator_.reset();
    }
    bool less(const std::string& a, const std::string& b) const {
        if (!collator_) return a < b;
        UErrorCode status = U_ZERO_ERROR;
        return collator_->compareUTF8(a, b, status) == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

int qualityRank(const std::string& quality) {
    if (quality == "Premium") return 2;
    if (quality == "Enhanced") return 1;
    return 0;
}

std::vector<SystemVoice> inNameOrder(std::vector<SystemVoice> voices, const LocalizedOrder& order) {
    std::stable_sort(voices.begin(), voices.end(),
                     [&](const auto& a, const auto& b) { return order.less(a.name, b.name); });
    return voices;
}

}  // namespace

std::string SystemVoice::displayName() const {
    return quality == "Default" ? name : name + " (" + quality + ")";
}

bool SystemVoice::isModern() const {
    return quality == "Premium" || quality == "Enhanced";
}

bool SystemVoice::isEnglish() const {
    return platform::lowercased(language).starts_with("en");
}

std::string SystemVoice::countryName() const {
    const icu::Locale locale = icu::Locale::createCanonical(language.c_str());
    const icu::Locale& current = icu::Locale::getDefault();
    icu::UnicodeString name;
    if (*locale.getCountry() != '\0') {
        locale.getDisplayCountry(current, name);
        // ICU echoes a code it cannot name.
        if (!name.isEmpty() && utf8(name) != locale.getCountry()) return utf8(name);
    }
    const std::string code = *locale.getLanguage() != '\0' ? locale.getLanguage() : language;
    name.remove();
    icu::Locale(code.c_str()).getDisplayLanguage(current, name);
    if (!name.isEmpty() && utf8(name) != code) return utf8(name);
    return "Other";
}

std::vector<SystemVoice::Group> SystemVoice::groupedByCountry(
    const std::vector<SystemVoice>& voices) {
    const LocalizedOrder order;
    std::vector<Group> groups;
    for (const auto& voice : voices) {
        const std::string country = voice.countryName();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.first == country; });
        if (group == groups.end()) {
            groups.emplace_back(country, std::vector<SystemVoice>{});
            group = groups.end() - 1;
        }
        group->second.push_back(voice);
    }
    std::optional<std::string> home;
    const icu::Locale& current = icu::Locale::getDefault();
    if (*current.getCountry() != '\0') {
        icu::UnicodeString name;
        current.getDisplayCountry(current, name);
        if (!name.isEmpty()) home = utf8(name);
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        if (home && (a.first == *home) != (b.first == *home)) return a.first == *home;
        return order.less(a.first, b.first);
    });
    for (auto& group : groups)
        group.second = inNameOrder(std::move(group.second), order);
    return groups;
}

std::vector<SystemVoice::CountryMenu> SystemVoice::countryMenus(
    const std::vector<SystemVoice>& voices) {
    std::vector<CountryMenu> menus;
    for (auto& [country, members] : groupedByCountry(voices)) {
        CountryMenu menu{country, {}, {}, false};
        for (auto& voice : members) {
            menu.isEnglish = menu.isEnglish || voice.isEnglish();
            (voice.isModern() ? menu.modern : menu.old).push_back(voice);
        }
        menus.push_back(std::move(menu));
    }
    return menus;
}

std::vector<SystemVoice::Group> SystemVoice::menuGroups(const std::vector<SystemVoice>& voices) {
    std::vector<SystemVoice> modern, old;
    for (const auto& voice : voices)
        (voice.isModern() ? modern : old).push_back(voice);
    auto groups = groupedByCountry(modern);
    if (!old.empty())
        groups.emplace_back("Old Voices", inNameOrder(std::move(old), LocalizedOrder()));
    return groups;
}

std::string voiceQualityName(int platformQuality) {
    if (platformQuality == 3) return "Premium";
    if (platformQuality == 2) return "Enhanced";
    return "Default";
}

std::vector<SystemVoice> bestVoicePerName(std::vector<SystemVoice> voices) {
    const LocalizedOrder order;
    std::stable_sort(voices.begin(), voices.end(), [&](const auto& a, const auto& b) {
        if (a.name != b.name) return order.less(a.name, b.name);
        return qualityRank(a.quality) > qualityRank(b.quality);
    });
    std::vector<SystemVoice> kept;
    for (auto& voice : voices)
        if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.id == voice.id; }))
            kept.push_back(std::move(voice));
    return kept;
}

const std::vector<HotkeyPreset>& HotkeyPreset::presets() {
    static const std::vector<HotkeyPreset> table{
        // The ids keep the stored names; the labels name the keys pressed
        // on Linux (the Control flag and key are Super there).
        {"ctrl-ctrl", "Double tap Super", 59, 0},
        {"ctrl-opt-space", "Super+Alt+Space", 49, control | option},
        {"ctrl-opt-l", "Super+Alt+L", 37, control | option},
        {"cmd-shift-l", "Ctrl+Shift+L", 37, command | shift},
        {"ctrl-shift-space", "Super+Shift+Space", 49, control | shift},
        {"f5", "F5", 96, 0},
        {"f6", "F6", 97, 0},
    };
    return table;
}

const HotkeyPreset& HotkeyPreset::defaultPreset() {
    static const HotkeyPreset& preset = *std::find_if(
        presets().begin(), presets().end(), [](const auto& p) { return p.id == "ctrl-opt-space"; });
    return preset;
}

const HotkeyPreset& HotkeyPreset::withID(std::string_view id) {
    const auto found =
        std::find_if(presets().begin(), presets().end(), [&](const auto& p) { return p.id == id; });
    return found == presets().end() ? defaultPreset() : *found;
}

ClipboardSnapshot captureClipboardSnapshot(platform::Clipboard& clipboard) {
    ClipboardSnapshot snapshot{clipboard.snapshot()};
    std::erase_if(snapshot.items, [](const auto& item) { return item.second.empty(); });
    return snapshot;
}

}  // namespace qivra::editor
