#pragma once

#include "platform/screen/Screen.h"

namespace qivra::platform {

// One 1280 × 800 display whose top 30 points hold a panel bar; tests may
// change it or take it away.
class SimScreen final : public Screen {
public:
    std::optional<ScreenInfo> mainScreen() const override { return main; }

    std::optional<ScreenInfo> main = ScreenInfo{{0, 0, 1280, 800}, {0, 30, 1280, 770}};
};

}  // namespace qivra::platform
