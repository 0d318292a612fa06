#pragma once

#include "platform/screen/ScreenCapture.h"

namespace qivra::platform {

// PNG and JPEG through QImage (no application object needed).
class QtImageEncoder final : public ImageEncoder {
public:
    std::optional<std::string> encode(const RgbaImage& image, ImageFormat format,
                                      double quality) const override;
};

}  // namespace qivra::platform
