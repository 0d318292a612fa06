#pragma once

#include <QRect>

#include "platform/screen/Screen.h"

namespace qivra::platform {

// The displays as Qt's platform reports them; on X11 the visible frame
// leaves out the panels' struts (_NET_WORKAREA). Main thread.
class QtScreen final : public Screen {
public:
    std::optional<ScreenInfo> mainScreen() const override;
};

// A Qt rectangle in the seam's terms.
ScreenRect screenRectOf(const QRect& rect);

}  // namespace qivra::platform
