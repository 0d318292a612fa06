#pragma once

#include <gtest/gtest.h>

#include "models/commands/TypingTargetContext.h"
#include "platform/sim/SimKeySynth.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::testing {

// A session for the plugins that send keys: an editor (pid 10) in front of
// this product (pid 20), no last user application remembered, and a key
// synthesizer that records on virtual time.
class TypingSession : public ::testing::Test {
protected:
    static constexpr std::int32_t editorPid = 10;
    static constexpr std::int32_t ownPid = 20;

    TypingSession() {
        workspace.launch({"org.example.Editor", "Editor", std::nullopt, editorPid,
                          platform::ActivationPolicy::Regular, false});
        workspace.launch({"qivra-pro", "Qivra Pro", std::nullopt, ownPid,
                          platform::ActivationPolicy::Regular, false});
        workspace.bringToFront(editorPid);
    }

    platform::VirtualTimeLoop loop;
    platform::SimKeySynth synth{loop};
    platform::SimWorkspace workspace{"qivra-pro"};
    TypingTargetContext typingTarget;
};

}  // namespace qivra::testing
