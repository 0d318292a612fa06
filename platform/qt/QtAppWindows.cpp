#include "platform/qt/QtAppWindows.h"

#include <QApplication>
#include <QWidget>

namespace qivra::platform {

namespace {

std::uint64_t idOf(const QWidget* widget) {
    return reinterpret_cast<std::uintptr_t>(widget);
}

QWidget* widgetOf(std::uint64_t id) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (idOf(widget) == id) return widget;
    }
    return nullptr;
}

bool isAppWindow(const QWidget* widget) {
    // Menus, tool tips and the tray's own helpers are not windows of ours.
    return widget->isWindow() &&
           (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

}  // namespace

std::vector<AppWindows::Window> QtAppWindows::windows() const {
    std::vector<Window> windows;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (isAppWindow(widget))
            windows.push_back(
                {idOf(widget), widget->windowTitle().toStdString(), widget->isVisible()});
    }
    return windows;
}

void QtAppWindows::orderOut(std::uint64_t id) {
    if (QWidget* widget = widgetOf(id)) widget->hide();
}

void QtAppWindows::bringForward(std::uint64_t id) {
    QWidget* widget = widgetOf(id);
    if (!widget) return;
    widget->show();
    widget->raise();
    widget->activateWindow();
}

void QtAppWindows::activateApplication() {
    if (QWidget* active = QApplication::activeWindow()) active->activateWindow();
}

}  // namespace qivra::platform
