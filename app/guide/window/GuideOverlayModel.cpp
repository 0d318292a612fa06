#include "app/guide/window/GuideOverlayModel.h"

namespace qivra::app {

void GuideOverlayModel::setScene(const GuideOverlayScene& scene, bool composited) {
    if (scene == scene_ && composited == composited_) return;
    scene_ = scene;
    composited_ = composited;
    Q_EMIT changed();
}

QRectF GuideOverlayModel::highlight() const {
    if (!scene_.highlight) return {};
    const auto& r = *scene_.highlight;
    return {r.x, r.y, r.width, r.height};
}

}  // namespace qivra::app
