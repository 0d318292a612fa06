#pragma once

#include <QQuickView>
#include <functional>

namespace qivra::platform {

// A palette's window: tells when the pointer enters or leaves any part of
// it, title strip included. Main thread.
class PaletteWindow final : public QQuickView {
public:
    using QQuickView::QQuickView;

    std::function<void()> onEntered;
    std::function<void()> onExited;

protected:
    bool event(QEvent* event) override;
};

}  // namespace qivra::platform
