#include "platform/qt/PaletteWindow.h"

#include <QKeyEvent>

namespace qivra::platform {

bool PaletteWindow::event(QEvent* event) {
    if (event->type() == QEvent::Enter && onEntered) onEntered();
    if (event->type() == QEvent::Leave && onExited) onExited();
    if (event->type() == QEvent::KeyPress && onKey) {
        if (onKey(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    return QQuickView::event(event);
}

}  // namespace qivra::platform
