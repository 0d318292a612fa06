#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "editor/teach-skills/TeachRecorder.h"
#include "platform/sim/SimGlobalInputSource.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/editor/TeachModelServer.h"
#include "tests/support/LoopMonotonicClock.h"
#include "tests/support/SimDesktop.h"

namespace qivra::editor {

// A teach recorder on a simulated desktop, on virtual time, asking a
// loopback model server. Alpha (pid 101) is in front with a window "Main"
// holding a search field at (240, 100) and a password field at (20, 100)
// whose value is a sentinel; Beta (pid 102) and this product (pid 500) run.
struct TeachRig {
    static constexpr std::uint16_t keyA = 0, keyS = 1;
    static constexpr std::uint64_t command = 0x100000, control = 0x40000, shift = 0x20000;
    static constexpr std::int32_t ownPid = 500;

    static constexpr std::int32_t alpha = 101, beta = 102;
    static constexpr const char* secret = "pw1-sentinel";

    static nlohmann::json fixture() {
        using nlohmann::json;
        const json field = {{"id", "search"},
                            {"role", "AXTextField"},
                            {"title", "Search"},
                            {"description", "Find in page"},
                            {"identifier", "search-box"},
                            {"value", "hello"},
                            {"frame", {240, 100, 200, 24}}};
        const json password = {{"id", "password"},
                               {"role", "AXTextField"},
                               {"subrole", "AXSecureTextField"},
                               {"value", secret},
                               {"frame", {20, 100, 200, 24}}};
        return {{"own", "qivra-pro"},
                {"front", alpha},
                {"apps",
                 {{{"pid", alpha}, {"id", "org.example.Alpha"}, {"name", "Alpha"}},
                  {{"pid", beta}, {"id", "org.example.Beta"}, {"name", "Beta"}},
                  {{"pid", ownPid}, {"id", "qivra-pro"}, {"name", "QIVRA Pro"}}}},
                {"accessibility",
                 {{"trusted", true},
                  {"applications",
                   {{{"pid", alpha},
                     {"windows",
                      {{{"id", "main"},
                        {"role", "AXWindow"},
                        {"title", "Main"},
                        {"frame", {0, 0, 800, 600}},
                        {"children", {password, field}}}}}}}}}},
                {"windows",
                 {{{"id", 1}, {"pid", alpha}, {"title", "Main"}, {"frame", {0, 0, 800, 600}}}}}};
    }

    // A key that types `characters`; `ignoring` is what it types alone.
    void key(std::string characters, std::uint64_t flags = 0, std::uint16_t code = keyA,
             std::string ignoring = {}) {
        platform::GlobalInput input;
        input.kind = platform::GlobalInput::Kind::keyDown;
        input.keyCode = code;
        input.flags = flags;
        input.charactersIgnoringModifiers = ignoring.empty() ? characters : ignoring;
        input.characters = std::move(characters);
        input_.deliver(input);
    }
    // Keys typed at a person's pace: each one's look-ups done before the next.
    void type(const std::string& text) {
        for (const char c : text) {
            key(std::string(1, c));
            settle();
        }
    }
    // A click the application under it also takes (a text field takes the
    // focus), made once what came before was looked up, unless `paused` is false.
    void click(double x, double y,
               platform::GlobalInput::Button button = platform::GlobalInput::Button::left,
               bool paused = true) {
        if (paused) settle();
        if (button == platform::GlobalInput::Button::left) desktop.accessibility->clickAt({x, y});
        platform::GlobalInput input;
        input.kind = platform::GlobalInput::Kind::buttonDown;
        input.button = button;
        input.position = {x, y};
        input_.deliver(input);
    }
    void scroll() { input_.deliver({.kind = platform::GlobalInput::Kind::scroll}); }
    // A key typed into the locked session's prompt, as the source reports it.
    void lockedKey(std::uint64_t flags = 0) {
        platform::GlobalInput input;
        input.kind = platform::GlobalInput::Kind::keyDown;
        input.keyCode = keyA;
        input.flags = flags;
        input.secure = true;
        input_.deliver(input);
        settle();
    }
    // Every lookup and reply that is due, handled.
    void settle() { loop.runUntilIdle(); }

    std::vector<std::string> summaries() const {
        std::vector<std::string> out;
        for (const auto& event : *recorder.events)
            out.push_back(event.summary());
        return out;
    }

    platform::VirtualTimeLoop loop;
    testing::LoopMonotonicClock monotonic{loop};
    test::SimDesktop desktop{fixture(), &loop};
    platform::SimGlobalInputSource input_;
    platform::SimPointerSynth pointer{loop};
    TeachModelServer model;
    testing::LoopbackHttpServer& server = model.server;
    tovira::CoachConfig& config = model.config;
    TeachRecorder recorder{model.seams(
        input_, *desktop.workspace,
        {*desktop.accessibility, *desktop.workspace, *desktop.windows, pointer, loop, monotonic},
        loop, monotonic)};
};

}  // namespace qivra::editor
