#pragma once

#include "platform/screen/Screen.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// A main-thread Screen made callable from any thread: each question hops to
// the main thread and waits there for the answer (never ask it from work the
// main thread waits for).
class MainThreadScreen final : public Screen {
public:
    MainThreadScreen(const Screen& inner, MainQueue& main) : inner_(inner), main_(main) {}

    std::optional<ScreenInfo> mainScreen() const override {
        return main_.callOnMain([this] { return inner_.mainScreen(); });
    }
    std::vector<ScreenInfo> screens() const override {
        return main_.callOnMain([this] { return inner_.screens(); });
    }

private:
    const Screen& inner_;
    MainQueue& main_;
};

}  // namespace qivra::platform
