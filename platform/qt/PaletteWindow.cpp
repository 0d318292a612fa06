#include "platform/qt/PaletteWindow.h"

#include <QEvent>

namespace qivra::platform {

bool PaletteWindow::event(QEvent* event) {
    if (event->type() == QEvent::Enter && onEntered) onEntered();
    if (event->type() == QEvent::Leave && onExited) onExited();
    return QQuickView::event(event);
}

}  // namespace qivra::platform
