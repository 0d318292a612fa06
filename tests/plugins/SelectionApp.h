#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimKeySynth.h"

namespace qivra::testing {

// The front application of a simulated desktop, answering Command-C, -X and
// -V: a copy puts its selection on the clipboard (as text, or as the types
// it was given), a paste records what it pasted. Set `copiesNothing` for an
// application that ignores the copy keys.
class SelectionApp {
public:
    SelectionApp(platform::SimKeySynth& synth, platform::SimClipboard& clipboard)
        : clipboard_(clipboard) {
        synth.whenPosted([this](const platform::SynthesizedKeyEvent& event) { answer(event); });
    }

    void select(std::string text) {
        std::lock_guard lock(mutex_);
        selection_ = {{platform::plainTextType, std::move(text)}};
    }
    void selectContents(platform::ClipboardContents contents) {
        std::lock_guard lock(mutex_);
        selection_ = std::move(contents);
    }
    void ignoreCopies() {
        std::lock_guard lock(mutex_);
        copiesNothing_ = true;
    }
    std::vector<std::string> pasted() const {
        std::lock_guard lock(mutex_);
        return pasted_;
    }

private:
    void answer(const platform::SynthesizedKeyEvent& event) {
        if (!event.keyDown || event.flags != 0x100000) return;
        std::lock_guard lock(mutex_);
        if ((event.keyCode == 8 || event.keyCode == 7) && !copiesNothing_)
            clipboard_.setContents(selection_);
        if (event.keyCode == 9) pasted_.push_back(clipboard_.content().value_or("(no text)"));
    }

    platform::SimClipboard& clipboard_;
    mutable std::mutex mutex_;
    platform::ClipboardContents selection_;
    bool copiesNothing_ = false;
    std::vector<std::string> pasted_;
};

}  // namespace qivra::testing
