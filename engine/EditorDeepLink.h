#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/EntityID.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra {

// Posted when something asks for the editor; an optional text "auxSection"
// names the area to show ("log", "security").
inline constexpr std::string_view qvOpenEditorRequested = "qvOpenEditorRequested";
// Posted when the editor's running guide starts or ends.
inline constexpr std::string_view qvEditorGuideUpdated = "qvEditorGuideUpdated";

// An editor link's request: open the guide that creates a shortcut launching
// `appName`, proposing `recommendedHotkey` (its display form).
struct EditorDeepLinkCommand {
    std::string appName;
    std::optional<std::string> recommendedHotkey;
    bool operator==(const EditorDeepLinkCommand&) const = default;

    // "<any scheme>://editor?guide=create-launch-shortcut&app=…[&hotkey=…]";
    // nothing for any other link.
    static std::optional<EditorDeepLinkCommand> from(std::string_view url);
};

// The link that asks for that guide: "qivra://editor?guide=…&app=…[&hotkey=…]".
std::string editorGuideLink(std::string_view appName, std::string_view hotkey);

enum class EditorGuideTarget {
    launcherAddButton,
    hotkeyRecorder,
    hotkeyAddButton,
    saveAndActivateButton
};
std::string_view rawValue(EditorGuideTarget target);
std::optional<EditorGuideTarget> editorGuideTarget(std::string_view raw);

struct EditorGuideProgress {
    int currentStep = 1;
    int totalSteps = 3;
    EditorGuideTarget target = EditorGuideTarget::launcherAddButton;
    std::string title;
    std::string detail;
    bool operator==(const EditorGuideProgress&) const = default;
};

struct EditorGuideState {
    EntityID shortcutID{};
    std::string appName;
    std::optional<std::string> recommendedHotkey;
    bool operator==(const EditorGuideState&) const = default;

    // The step the user has reached, from the editor's three facts alone.
    static EditorGuideProgress progress(bool hasLauncher, bool isConfiguringHotkey,
                                        bool hasRecordedHotkey);
};

// The editor's pending link command, the area the last request for the
// editor named, and the running guide. One per process, made by the program
// before any editor and handed to the engine and the editor; main thread only.
class EditorDeepLinkCenter {
public:
    explicit EditorDeepLinkCenter(platform::NotificationCenter& notifications);
    EditorDeepLinkCenter(const EditorDeepLinkCenter&) = delete;
    EditorDeepLinkCenter& operator=(const EditorDeepLinkCenter&) = delete;

    const std::optional<EditorDeepLinkCommand>& pendingCommand() const { return pending_; }
    const std::optional<EditorGuideState>& activeGuide() const { return guide_; }
    void queue(std::optional<EditorDeepLinkCommand> command) { pending_ = std::move(command); }
    std::optional<EditorDeepLinkCommand> takePendingCommand();
    // The "auxSection" of the last qvOpenEditorRequested, until an editor
    // takes it: one open shows it, and so does one that opens on the request.
    std::optional<std::string> takePendingArea();
    // Posts qvEditorGuideUpdated every time.
    void activateGuide(EditorGuideState state);
    // Ends the guide of `shortcutID` (posting); another shortcut's id changes nothing.
    void clearGuide(EntityID shortcutID);

private:
    platform::NotificationCenter& notifications_;
    std::optional<EditorDeepLinkCommand> pending_;
    std::optional<std::string> pendingArea_;
    platform::NotificationCenter::Registration areaObserver_;
    std::optional<EditorGuideState> guide_;
};

}  // namespace qivra
