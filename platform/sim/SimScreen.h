#pragma once

#include "platform/screen/Screen.h"

namespace qivra::platform {

// One 1280 × 800 display whose top 30 points hold a panel bar; tests may
// change it, take it away or add more displays beside it.
class SimScreen final : public Screen {
public:
    std::optional<ScreenInfo> mainScreen() const override { return main; }
    std::vector<ScreenInfo> screens() const override {
        std::vector<ScreenInfo> all;
        if (main) all.push_back(*main);
        if (main) all.insert(all.end(), others.begin(), others.end());
        return all;
    }

    std::optional<ScreenInfo> main = ScreenInfo{{0, 0, 1280, 800}, {0, 30, 1280, 770}};
    // The displays after the primary one (listed only while it exists).
    std::vector<ScreenInfo> others;
};

}  // namespace qivra::platform
