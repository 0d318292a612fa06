#pragma once

#include <string>

#include "platform/screen/Screen.h"

namespace qivra::platform {

// How large a text is drawn in the system font at a point size. Main thread.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height of `text` on one line, unrounded; the height is the
    // font's line height even for an empty text.
    virtual ScreenSize measure(const std::string& text, double pointSize) const = 0;
};

}  // namespace qivra::platform
