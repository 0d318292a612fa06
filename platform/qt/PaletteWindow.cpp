#include "platform/qt/PaletteWindow.h"

#include <QCoreApplication>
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

void PaletteWindow::holdKeys(bool hold) {
    if (hold)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool PaletteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWindowType() && onKey)
        return onKey(static_cast<QKeyEvent*>(event)->key());
    return QQuickView::eventFilter(watched, event);
}

}  // namespace qivra::platform
