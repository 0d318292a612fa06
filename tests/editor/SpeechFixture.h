#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/speech/PermissionHelper.h"
#include "editor/speech/SpeechManager.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimSpeechPermissionProbe.h"
#include "platform/sim/SimSpeechSynthesizer.h"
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

    std::unique_ptr<SpeechManager> make() {
        auto manager = std::make_unique<SpeechManager>(SpeechManager::Dependencies{
            defaults, loop, synthesizer, output, permissions, accessibility, helper,
            [this] { return dictionary; }, [this] { ++observationStarts; },
            [this] { return volume; }, usage});
        loop.runUntilIdle();
        return manager;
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
