#pragma once

#include <QByteArray>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

namespace qivra::bench {

// The peer of the first-frame benchmarks: an empty 1100 × 700
// ApplicationWindow made and drawn once. A null image when it did not load.
inline QImage emptyApplicationWindowFrame(QQmlEngine& engine) {
    static const QByteArray source =
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { width: 1100; height: 700; visible: true }\n";
    QQmlComponent component(&engine);
    component.setData(source, QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    return window ? window->grabWindow() : QImage();
}

}  // namespace qivra::bench
