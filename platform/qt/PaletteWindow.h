#pragma once

#include <QQuickView>
#include <functional>

namespace qivra::platform {

// A palette's window: tells when the pointer enters or leaves any part of
// it, title strip included, and hands on the keys pressed while it holds
// the keyboard. Main thread.
class PaletteWindow final : public QQuickView {
public:
    using QQuickView::QQuickView;

    std::function<void()> onEntered;
    std::function<void()> onExited;
    // Whether the key was the palette's: the others go nowhere.
    std::function<bool(int key)> onKey;

    // While the window holds the keyboard grab, keys Qt hands to another of
    // the application's windows are its too: Qt gives a grabbed key to the
    // window it last saw focused, which can be another of ours.
    void holdKeys(bool hold);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qivra::platform
