#pragma once

#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <functional>
#include <memory>

#include "platform/quick/OnDemandQmlEngine.h"

class QQmlEngine;

namespace qivra::editor {

// A small tool window above other windows, made from a QML file of the
// editor module on first use (taking the QML engine then) and kept for the
// process; showing it never
// takes the focus from the application the user works in, and closing it
// only hides it. Main thread.
class FloatingPanel {
public:
    // `place` positions the window once, when it is made.
    FloatingPanel(platform::QmlEngineSource engine, QString qmlFile, QObject* model,
                  std::function<void(QQuickWindow&)> place = {});
    ~FloatingPanel();

    // Makes the window when needed, then shows it in front, unfocused.
    void show();
    void hide();
    // The window, once made.
    QQuickWindow* window() const { return window_; }

private:
    platform::QmlEngineSource source_;
    // Held once the window is made.
    std::shared_ptr<QQmlEngine> engine_;
    QString qmlFile_;
    QObject* model_;
    std::function<void(QQuickWindow&)> place_;
    QPointer<QQuickWindow> window_;
};

// Centres `window` on its screen's available area.
void centreOnScreen(QQuickWindow& window);

}  // namespace qivra::editor
