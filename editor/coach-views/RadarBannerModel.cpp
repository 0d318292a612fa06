#include "editor/coach-views/RadarBannerModel.h"

namespace qivra::editor {

RadarBannerModel::RadarBannerModel(platform::MainQueue& queue, bool compact, QObject* parent)
    : QObject(parent), queue_(queue), compact_(compact) {}

RadarBannerModel::~RadarBannerModel() {
    cancelCollapse();
}

void RadarBannerModel::cancelCollapse() {
    if (collapse_) queue_.cancel(*collapse_);
    collapse_.reset();
}

void RadarBannerModel::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    Q_EMIT expandedChanged();
}

void RadarBannerModel::appeared() {
    cancelCollapse();
    setExpanded(false);
}

void RadarBannerModel::pointerEntered() {
    cancelCollapse();
    setExpanded(true);
}

void RadarBannerModel::pointerLeft() {
    cancelCollapse();
    collapse_ = queue_.postAfter(collapseDelay, [this] {
        collapse_.reset();
        setExpanded(false);
    });
}

void RadarBannerModel::removed() {
    cancelCollapse();
}

}  // namespace qivra::editor
