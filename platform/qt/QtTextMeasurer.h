#pragma once

#include "platform/palettes/TextMeasurer.h"

namespace qivra::platform {

// Measures with QFontMetricsF of the application's font at the point size.
// Main thread.
class QtTextMeasurer final : public TextMeasurer {
public:
    ScreenSize measure(const std::string& text, double pointSize) const override;
};

}  // namespace qivra::platform
