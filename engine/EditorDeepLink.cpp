#include "engine/EditorDeepLink.h"

#include <array>
#include <vector>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace qivra {

namespace {

struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

struct LinkParts {
    std::string host;
    std::vector<QueryItem> items;
};

bool isSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::optional<std::string> decoded(std::string_view text) {
    auto value = platform::percentDecoded(text);
    if (!value || !platform::isValidUtf8(*value)) return std::nullopt;
    return value;
}

// scheme "://" authority [path] ["?" query] ["#" fragment]; nothing when the
// link is malformed (a bad scheme, a bad escape, a blank or control byte).
std::optional<LinkParts> splitLink(std::string_view url) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeCharacter(url[i], i == 0)) return std::nullopt;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    const auto fragment = rest.find('#');
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    const auto authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.starts_with('['))
        if (const auto port = authority.find(':'); port != std::string_view::npos)
            authority = authority.substr(0, port);
    auto host = decoded(authority);
    if (!host) return std::nullopt;
    LinkParts parts{std::move(*host), {}};
    const auto question = rest.find('?');
    if (question == std::string_view::npos) return parts;
    std::string_view query = rest.substr(question + 1);
    for (;;) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const auto equals = item.find('=');
        auto name = decoded(item.substr(0, equals));
        if (!name) return std::nullopt;
        std::optional<std::string> value;
        if (equals != std::string_view::npos) {
            value = decoded(item.substr(equals + 1));
            if (!value) return std::nullopt;
        }
        parts.items.push_back({std::move(*name), std::move(value)});
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return parts;
}

std::optional<std::string> firstValue(const std::vector<QueryItem>& items, std::string_view name) {
    for (const auto& item : items)
        if (item.name == name) return item.value;
    return std::nullopt;
}

constexpr std::array<std::string_view, 4> guideTargetNames{
    "launcherAddButton", "hotkeyRecorder", "hotkeyAddButton", "saveAndActivateButton"};

}  // namespace

std::optional<EditorDeepLinkCommand> EditorDeepLinkCommand::from(std::string_view url) {
    const auto parts = splitLink(url);
    if (!parts || parts->host.empty() || platform::lowercased(parts->host) != "editor")
        return std::nullopt;
    const auto guide = firstValue(parts->items, "guide");
    if (!guide || platform::lowercased(*guide) != "create-launch-shortcut") return std::nullopt;
    const auto app = firstValue(parts->items, "app");
    const std::string appName = app ? platform::trimmedWhitespace(*app) : "";
    if (appName.empty()) return std::nullopt;
    std::optional<std::string> hotkey;
    if (const auto value = firstValue(parts->items, "hotkey"))
        hotkey = platform::trimmedWhitespace(*value);
    return EditorDeepLinkCommand{appName, hotkey};
}

std::string editorGuideLink(std::string_view appName, std::string_view hotkey) {
    std::string link = "qivra://editor?guide=create-launch-shortcut&app=" +
                       platform::percentEncodedQueryValue(appName);
    if (!hotkey.empty()) link += "&hotkey=" + platform::percentEncodedQueryValue(hotkey);
    return link;
}

std::string_view rawValue(EditorGuideTarget target) {
    return guideTargetNames[static_cast<std::size_t>(target)];
}

std::optional<EditorGuideTarget> editorGuideTarget(std::string_view raw) {
    for (std::size_t i = 0; i < guideTargetNames.size(); ++i)
        if (guideTargetNames[i] == raw) return static_cast<EditorGuideTarget>(i);
    return std::nullopt;
}

EditorGuideProgress EditorGuideState::progress(bool hasLauncher, bool isConfiguringHotkey,
                                               bool hasRecordedHotkey) {
    if (hasLauncher)
        return {3, 3, EditorGuideTarget::saveAndActivateButton, "Save And Activate",
                "Use Save & Activate to make the new shortcut live."};
    if (isConfiguringHotkey && hasRecordedHotkey)
        return {2, 3, EditorGuideTarget::hotkeyAddButton, "Add The Hotkey Trigger",
                "Use Add to attach the recorded hotkey to this shortcut."};
    if (isConfiguringHotkey)
        return {2, 3, EditorGuideTarget::hotkeyRecorder, "Record The Hotkey",
                "Record the recommended hotkey or choose your own mnemonic combination."};
    return {1, 3, EditorGuideTarget::launcherAddButton, "Add A Keyboard Trigger",
            "Use the highlighted + in Launchers to add the hotkey trigger."};
}

EditorDeepLinkCenter::EditorDeepLinkCenter(platform::NotificationCenter& notifications)
    : notifications_(notifications),
      areaObserver_(notifications.observe(
          std::string(qvOpenEditorRequested), [this](const platform::UserInfo& info) {
              pendingArea_ = platform::textValue(info, "auxSection");
          })) {}

std::optional<std::string> EditorDeepLinkCenter::takePendingArea() {
    return std::exchange(pendingArea_, std::nullopt);
}

std::optional<EditorDeepLinkCommand> EditorDeepLinkCenter::takePendingCommand() {
    auto command = std::move(pending_);
    pending_.reset();
    return command;
}

void EditorDeepLinkCenter::activateGuide(EditorGuideState state) {
    guide_ = std::move(state);
    notifications_.post(qvEditorGuideUpdated);
}

void EditorDeepLinkCenter::clearGuide(EntityID shortcutID) {
    if (!guide_ || guide_->shortcutID != shortcutID) return;
    guide_.reset();
    notifications_.post(qvEditorGuideUpdated);
}

}  // namespace qivra
