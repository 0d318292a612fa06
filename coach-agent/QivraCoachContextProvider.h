#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "coach-agent/CoachManualLibrary.h"
#include "coach-agent/EditorObservation.h"
#include "coach-agent/GuidedSetup.h"
#include "coach-agent/LocalHelpClassifier.h"
#include "coach-agent/ManualCache.h"
#include "coach/core/CoachContextProvider.h"
#include "coach/core/CoachResourceBundle.h"
#include "engine/PointerHelpCenter.h"
#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"
#include "platform/time/LocalCalendar.h"
#include "platform/workspace/ApplicationCatalog.h"

namespace qivra {

class QVEngine;
class DataPersistence;

// Tells the coach what the product looks like at the moment of a question
// (the document, the engine, the editor, recent activity, the manual) and
// answers help requests that need no model, one of which writes a launch
// shortcut into the document. Everything is read through hooks given at
// creation and computed afresh; only the product manual is kept.
// Main thread only: the default hooks read the engine there.
class QivraCoachContextProvider final : public tovira::CoachContextProvider,
                                        public tovira::CoachLocalActionHandler {
public:
    struct Hooks {
        // Required: the running engine, if any.
        std::function<std::shared_ptr<QVEngine>()> engineProvider;
        // A manual file read when the built-in manual is missing.
        std::optional<std::filesystem::path> manualPath;
        // Required: finds an installed application by name.
        AppPathResolver appPathResolver;
        // The rest default as described at each.
        // Default: hands the editor link to the running engine's link handler
        // (the desktop would route it back here anyway); false without one.
        std::function<bool(const std::string& app, const std::optional<std::string>& hotkey)>
            openGuidedEditorHandler;
        // Default: the observation centre's current observation.
        std::function<std::optional<EditorObservation>()> editorObservationProvider;
        // Default: no focus.
        std::function<std::optional<PointerHelpFocus>()> pointerHelpFocusProvider;
        // An installed application that suggestions may name (see
        // exampleApplicationName). Default: none, and suggestions name none.
        std::function<std::optional<std::string>()> exampleApplication;
        // Default: the engine's document, else the one on disk.
        std::function<DataStore()> storeLoader;
        // Default: the engine's document and its save (the engine's document is
        // put back when that fails), else a write of the data file.
        std::function<void(const DataStore&)> storeSaver;
    };

    // What the default hooks and the manual read.
    struct Services {
        CoachManualLibrary& manuals;
        ManualCache& manualCache;
        tovira::CoachResourceBundles bundles;
        KeyCodeMap keys;
        // Where recent activity's times are shown (empty: the user's).
        platform::DateSettings dateSettings;
        EditorObservationCenter* observations = nullptr;
        // The data file when no engine runs; none: an empty document, and
        // saving fails.
        DataPersistence* persistence = nullptr;
        // What the user points at, read against `clock`; without both, nothing.
        const PointerHelpCenter* pointerHelp = nullptr;
        const platform::Clock* clock = nullptr;
    };

    QivraCoachContextProvider(Hooks hooks, Services services);

    // --- CoachContextProvider ---
    std::string configurationSummary() override;
    std::string manualText() override;
    std::optional<std::string> shortcutInfo(const std::string& name) override;
    std::string recentActivity(int limit) override;
    // --- CoachLocalActionHandler ---
    std::optional<tovira::CoachLocalActionResult> handleLocalActionRequest(
        const std::string& request) override;

    static std::string areaDescription(const EditorObservation& observation);
    std::string triggerDescription(const TriggerType& trigger) const;
    bool isManualCacheCurrent(const std::string& text) const;

    // --- the local responders ---
    tovira::CoachLocalActionResult explainAreaAnswer(const std::string& areaKey);
    tovira::CoachLocalActionResult helpWithThisAnswer();
    // The manual's sections these answers show; nothing when the manual
    // lacks them.
    static constexpr std::string_view productOverviewSection = "1. Welcome to Qivra Pro";
    static constexpr std::string_view firstShortcutSection = "Set Up Your First Hotkey";
    std::optional<tovira::CoachLocalActionResult> productOverviewAnswer();
    std::optional<tovira::CoachLocalActionResult> firstShortcutAnswer();
    tovira::CoachLocalActionResult createLaunchShortcutAnswer(const std::string& appName);
    tovira::CoachLocalActionResult suggestHotkeyAnswer(const std::string& appName);
    tovira::CoachLocalActionResult guidedSetupAnswer(const std::string& appName);

private:
    std::string loadManualText();
    // The manual's section `title` as a card, line by line.
    std::optional<tovira::CoachLocalActionResult> manualSectionAnswer(
        const std::string& title, std::vector<std::string> suggestions);
    // Suggested questions about launching the example application, or about
    // launching any one when there is none; none that name `besides`.
    std::vector<std::string> launchPrompts(const std::string& besides = {}) const;
    GuidedSetup guidedSetup() const { return GuidedSetup(services_.keys); }

    Hooks hooks_;
    Services services_;
    std::optional<std::string> cachedManual_;
};

}  // namespace qivra
