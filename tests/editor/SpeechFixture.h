#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/speech/PermissionHelper.h"
#include "editor/speech/SpeechManager.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlertPresenter.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSoundPlayer.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::editor::testing {

// A speech manager over simulated seams, in virtual time.
struct SpeechFixture {
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::SimSpeechSynthesizer synthesizer;
    platform::SimAudioOutput output{loop};
    platform::SimSpeechPermissionProbe permissions;
    platform::SimAccessibility accessibility;
    platform::SimFileManager fileManager;
    platform::SimClipboard clipboard{loop};
    platform::SimSettingsOpener settings;
    PermissionHelper helper{
        {fileManager, clipboard, settings, "/opt/qivra/bin/qivra-pro", "Qivra Pro"}};
    std::vector<SpeechCorrection> dictionary;
    int observationStarts = 0;
    std::optional<double> volume;
    speech_settings::UsageDescriptions usage = speech_settings::builtInUsageDescriptions();
    // Listening and delivery.
    platform::SimSpeechRecognizer recognizer;
    platform::SimAudioInput microphone;
    platform::SimEventTap pushToTalkTap{loop};
    platform::SimKeySynth keySynth{loop};
    platform::SimWorkspace workspace;
    platform::SimSoundPlayer sounds;
    platform::SimAlertPresenter alerts{loop};
    // The coach's questions, answered with `coachAnswer` (none: unanswered).
    std::vector<std::string> coachQuestions;
    std::optional<CoachAnswer> coachAnswer;
    std::vector<ClipboardStaging> stagings;
    std::vector<bool> wakePanel;
    WhisperManager* whisper = nullptr;
    const CloudSpeechServices* cloudSpeech = nullptr;

    std::unique_ptr<SpeechManager> make() {
        SpeechManager::Dependencies dependencies{defaults,
                                                 loop,
                                                 synthesizer,
                                                 output,
                                                 permissions,
                                                 accessibility,
                                                 helper,
                                                 [this] { return dictionary; },
                                                 [this] { ++observationStarts; },
                                                 [this] { return volume; },
                                                 usage};
        dependencies.recognizer = &recognizer;
        dependencies.audioInput = &microphone;
        dependencies.whisper = whisper;
        dependencies.cloudSpeech = cloudSpeech;
        dependencies.pushToTalkTap = &pushToTalkTap;
        dependencies.keySynth = &keySynth;
        dependencies.clipboard = &clipboard;
        dependencies.workspace = &workspace;
        dependencies.sounds = &sounds;
        dependencies.alerts = &alerts;
        dependencies.askCoach = [this](const std::string& question, auto done) {
            coachQuestions.push_back(question);
            if (coachAnswer) done(*coachAnswer);
        };
        dependencies.presentClipboardStaging = [this](ClipboardStaging staging) {
            stagings.push_back(std::move(staging));
        };
        dependencies.showVoiceWakePanel = [this](bool visible) { wakePanel.push_back(visible); };
        auto manager = std::make_unique<SpeechManager>(std::move(dependencies));
        loop.runUntilIdle();
        return manager;
    }

    // Another application in front, by pid.
    void frontApp(std::int32_t pid, std::string id, std::string name) {
        platform::RunningApplication app;
        app.pid = pid;
        app.bundleIdentifier = std::move(id);
        app.localizedName = std::move(name);
        workspace.launch(app);
        workspace.bringToFront(pid);
    }

    // Says `text` with the voice "Samantha" and runs the loop until the
    // utterance has ended; the statuses it went through.
    static std::vector<std::string> speakToEnd(platform::VirtualTimeLoop& loop,
                                               SpeechManager& manager, const std::string& text,
                                               int rate) {
        std::vector<std::string> statuses;
        const auto id = manager.statusMessage.stream().subscribe(
            [&](const std::string& status) { statuses.push_back(status); });
        manager.speak(text, "Samantha", rate, false);
        loop.runUntil([&] { return !statuses.empty() && statuses.back() != "Speaking..."; },
                      platform::seconds(300));
        manager.statusMessage.stream().unsubscribe(id);
        return statuses;
    }

    static std::vector<std::string> texts(const SpeechManager& manager) {
        std::vector<std::string> out;
        for (const auto& message : *manager.messages)
            out.push_back(message.text);
        return out;
    }
};

}  // namespace qivra::editor::testing
