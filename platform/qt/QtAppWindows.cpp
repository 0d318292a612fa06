#include "platform/qt/QtAppWindows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace qivra::platform {

namespace {

std::uint64_t idOf(const void* window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

bool isAppWindow(Qt::WindowType type) {
    // Menus, tool tips, palettes and the tray's own helpers are not windows
    // of ours.
    return type == Qt::Window || type == Qt::Dialog;
}

// Windows that are not a widget's: the QML windows (the editor).
std::vector<QWindow*> quickWindows() {
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->inherits("QWidgetWindow") && isAppWindow(window->type()))
            windows.push_back(window);
    }
    return windows;
}

QWidget* widgetOf(std::uint64_t id) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (idOf(widget) == id) return widget;
    }
    return nullptr;
}

QWindow* quickWindowOf(std::uint64_t id) {
    for (QWindow* window : quickWindows()) {
        if (idOf(window) == id) return window;
    }
    return nullptr;
}

}  // namespace

std::vector<AppWindows::Window> QtAppWindows::windows() const {
    std::vector<Window> windows;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && isAppWindow(widget->windowType()))
            windows.push_back({idOf(widget), widget->windowTitle().toStdString(),
                               widget->isVisible(), widget->isModal()});
    }
    for (const QWindow* window : quickWindows())
        windows.push_back({idOf(window), window->title().toStdString(), window->isVisible(),
                           window->modality() != Qt::NonModal});
    return windows;
}

void QtAppWindows::orderOut(std::uint64_t id) {
    if (QWidget* widget = widgetOf(id))
        widget->hide();
    else if (QWindow* window = quickWindowOf(id))
        window->hide();
}

void QtAppWindows::bringForward(std::uint64_t id) {
    if (QWidget* widget = widgetOf(id)) {
        widget->show();
        widget->raise();
        widget->activateWindow();
    } else if (QWindow* window = quickWindowOf(id)) {
        window->show();
        window->raise();
        window->requestActivate();
    }
}

void QtAppWindows::activateApplication() {
    if (QWidget* active = QApplication::activeWindow()) active->activateWindow();
}

}  // namespace qivra::platform
