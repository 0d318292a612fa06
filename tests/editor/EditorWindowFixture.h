#pragma once

#include <memory>
#include <vector>

#include "editor/shell/EditorDataFlows.h"
#include "editor/shell/EditorViewModel.h"
#include "platform/qt/QtRecorderKeys.h"
#include "platform/sim/SimAppWindows.h"
#include "platform/sim/SimFilePanels.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/QtEngineSession.h"

namespace qivra::testing {

// The editor window's view model on an engine of simulated seams, with the
// data flows, the program's canvas and observation, telling `pointerHelp`
// what the pointer is over. `preferencesShown` counts the Preferences
// windows asked for.
class EditorWindowFixture : public QtEngineSession {
protected:
    std::unique_ptr<editor::EditorViewModel> makeViewModel() {
        if (!data) data = std::make_unique<editor::EditorDataFlows>(engine, legacy, loop);
        editor::EditorViewModel::Dependencies dependencies{
            engine,
            links,
            notifications,
            loop,
            defaults,
            windows,
            workspace,
            manual,
            router,
            {canvas, observations, coach, coachService},
            *data,
            panels,
            recorderKeys,
            KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
            [this] { ++preferencesShown; }};
        dependencies.pointerHelp = &pointerHelp;
        if (withOnboarding) dependencies.onboarding.emplace(*withOnboarding);
        if (teach) dependencies.teach.emplace(*teach);
        if (speech) dependencies.speech.emplace(*speech);
        if (skills) dependencies.skills.emplace(*skills);
        dependencies.security = security;
        dependencies.sessionLimit = sessionLimit;
        return std::make_unique<editor::EditorViewModel>(std::move(dependencies));
    }
    // Starts the engine on `store` and opens the window on it.
    editor::EditorViewModel& open(const DataStore& store = {}) {
        startEngine(store);
        view = makeViewModel();
        view->appeared();
        return *view;
    }
    // The names posted under `name` from now on, with their user info.
    std::shared_ptr<std::vector<platform::UserInfo>> record(const std::string& name) {
        auto seen = std::make_shared<std::vector<platform::UserInfo>>();
        registrations.push_back(notifications.observe(
            name, [seen](const platform::UserInfo& info) { seen->push_back(info); }));
        return seen;
    }
    std::string storedDocument() const {
        return platform::readWholeFile(root / "data" / "qivra-pro" / "store" / "DataStore.json")
            .value_or("");
    }
    DataStore storedStore() const { return DataStore::decodeDocument(storedDocument()); }

    EditorDeepLinkCenter links{notifications};
    platform::SimAppWindows windows;
    editor::SettingsWindowRouter router{defaults, windows};
    editor::CanvasManager canvas{notifications, loop};
    EditorObservationCenter observations;
    // The coach whose answers may go on the canvas; none: no lessons.
    tovira::AICoach* coach = nullptr;
    // The AI Coach area's handle on it; none: the area takes no prompts.
    editor::QivraCoachService* coachService = nullptr;
    // The MCP policy the security area shows; none: the area shows nothing.
    editor::SecurityManager* security = nullptr;
    // The earlier product's data, looked for under the session's folder.
    LegacyPlistReader legacy{LegacyFolders{root / "legacy" / "Qivra", root / "legacy" / "Tarnik"}};
    std::unique_ptr<editor::EditorDataFlows> data;
    platform::SimFilePanels panels;
    platform::QtRecorderKeys recorderKeys;
    PointerHelpCenter pointerHelp;
    // The Teach area's recorder; none: the area is not available.
    std::optional<editor::TeachServices> teach;
    // The Speech area's services; none: the area is not available.
    std::optional<editor::SpeechPanelModel::Dependencies> speech;
    // The Skills area's manager; none: the area is not available.
    std::optional<editor::SkillsServices> skills;
    int preferencesShown = 0;
    // The display session's limit the window names; none: an X11 session.
    std::optional<std::string> sessionLimit;
    // The introduction's seams; none: the window never offers it.
    std::optional<editor::OnboardingModel::Dependencies> withOnboarding;
    std::vector<platform::NotificationCenter::Registration> registrations;
    // Last, so it goes first: it observes the seams above.
    std::unique_ptr<editor::EditorViewModel> view;
};

}  // namespace qivra::testing
