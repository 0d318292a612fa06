#include "plugins/files-system/focus/FocusModes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "models/text/LocalizedContains.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/JsonNesting.h"
#include "platform/text/Trim.h"

namespace qivra::plugins::focus {

namespace {

using json = nlohmann::json;

const std::filesystem::path databaseFolder = "Library/DoNotDisturb/DB";

// The text as a JSON document, or null when it is none (or nests too deep).
json parsed(std::string_view text) {
    if (platform::jsonNestsDeeperThan(text, maxNesting)) return nullptr;
    json document = json::parse(text, nullptr, false);
    return document.is_discarded() ? json(nullptr) : document;
}

std::string fileText(const std::filesystem::path& file) {
    auto read = platform::readFileUpTo(file, maxFileBytes);
    return read.ok() ? std::move(read.bytes) : std::string();
}

// The first element of "data" when "data" is a non-empty array of objects.
const json* firstDataRecord(const json& root) {
    if (!root.is_object()) return nullptr;
    const auto data = root.find("data");
    if (data == root.end() || !data->is_array() || data->empty()) return nullptr;
    for (const json& element : *data)
        if (!element.is_object()) return nullptr;
    return &data->front();
}

std::optional<std::string> stringAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

const std::vector<KnownAlias>& knownAliases() {
    static const std::vector<KnownAlias> aliases{
        {platform::FocusService::doNotDisturbMode,
         {"do not disturb", "dnd", "do-not-disturb", "donotdisturb"}},
        {"com.apple.focus.work", {"work"}},
        {"com.apple.focus.personal", {"personal"}},
        {"com.apple.sleep.sleep-mode", {"sleep", "sleep mode", "bedtime"}},
        {"com.apple.donotdisturb.mode.driving", {"driving", "drive"}},
        {"com.apple.focus.fitness", {"fitness", "workout"}},
        {"com.apple.focus.gaming", {"gaming", "game"}},
        {"com.apple.focus.mindfulness", {"mindfulness"}},
        {"com.apple.focus.reading", {"reading", "read"}},
    };
    return aliases;
}

std::vector<ConfiguredMode> configuredModesFromText(std::string_view text) {
    const json root = parsed(text);
    const json* record = firstDataRecord(root);
    if (record == nullptr) return {};
    const auto configurations = record->find("modeConfigurations");
    if (configurations == record->end() || !configurations->is_object()) return {};
    std::vector<ConfiguredMode> modes;
    for (const auto& [key, value] : configurations->items()) {
        if (!value.is_object()) continue;
        const auto inner = value.find("mode");
        const json& mode = inner != value.end() && inner->is_object() ? *inner : value;
        std::string identifier =
            stringAt(mode, "modeIdentifier").value_or(stringAt(mode, "identifier").value_or(key));
        std::string name = stringAt(mode, "name").value_or(identifier);
        modes.push_back({std::move(name), std::move(identifier)});
    }
    std::stable_sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
        return localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
    return modes;
}

std::vector<ConfiguredMode> configuredModes(const std::filesystem::path& home) {
    return configuredModesFromText(fileText(home / databaseFolder / "ModeConfigurations.json"));
}

platform::FocusState assertionStateFromText(std::string_view text) {
    const json root = parsed(text);
    const json* record = firstDataRecord(root);
    if (record == nullptr) return {};
    const auto records = record->find("storeAssertionRecords");
    if (records == record->end() || !records->is_array() || records->empty() ||
        !std::all_of(records->begin(), records->end(), [](const json& r) { return r.is_object(); }))
        return platform::FocusState::off();
    const auto details = records->front().find("assertionDetails");
    if (details == records->front().end() || !details->is_object())
        return platform::FocusState::off();
    const auto mode = stringAt(*details, "assertionDetailsModeIdentifier");
    if (!mode || mode->empty()) return platform::FocusState::off();
    return platform::FocusState::on(*mode);
}

platform::FocusState assertionFileState(const std::filesystem::path& home) {
    return assertionStateFromText(fileText(home / databaseFolder / "Assertions.json"));
}

std::vector<std::string> availableModeNames(const std::filesystem::path& home) {
    std::vector<std::string> names;
    for (auto& mode : configuredModes(home))
        names.push_back(std::move(mode.name));
    if (names.empty()) return {"Do Not Disturb", "Work", "Personal", "Sleep"};
    return names;
}

std::optional<std::string> resolveModeIdentifier(std::string_view name,
                                                 const std::filesystem::path& home) {
    const std::string trimmed = platform::trimmedWhitespace(name);
    if (trimmed.empty()) return std::nullopt;
    const std::string lower = platform::lowercased(trimmed);
    if (lower.starts_with("com.apple.")) return trimmed;
    for (const KnownAlias& alias : knownAliases())
        for (const std::string_view known : alias.names)
            if (known == lower) return std::string(alias.identifier);
    const auto modes = configuredModes(home);
    for (const ConfiguredMode& mode : modes)
        if (platform::equalsIgnoringCase(mode.name, trimmed)) return mode.identifier;
    for (const ConfiguredMode& mode : modes)
        if (localizedCaseInsensitiveContains(mode.name, trimmed)) return mode.identifier;
    return std::nullopt;
}

std::string modeDisplayName(std::string_view name, std::string_view identifier) {
    if (identifier == platform::FocusService::doNotDisturbMode) return "Do Not Disturb";
    const std::string trimmed = platform::trimmedWhitespace(name);
    if (trimmed.empty() || platform::lowercased(trimmed) == "dnd") return "Do Not Disturb";
    return trimmed;
}

}  // namespace qivra::plugins::focus
