#pragma once

#include "platform/palettes/TextMeasurer.h"
#include "platform/text/Graphemes.h"

namespace qivra::platform {

// A fixed-width font: every character is 0.6 of the point size wide, every
// line 1.2 of it high.
class SimTextMeasurer final : public TextMeasurer {
public:
    ScreenSize measure(const std::string& text, double pointSize) const override {
        return {0.6 * pointSize * static_cast<double>(graphemeCount(text)), 1.2 * pointSize};
    }
};

}  // namespace qivra::platform
