#pragma once

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantMap>
#include <string>

namespace qivra::editor {

// The window `component` makes in its engine (in `context` when given),
// with `properties` set before it completes; throws std::runtime_error
// saying that `what` could not be made, with QML's errors, when it makes
// none. An engine without an incubation controller takes the window's, so
// that its asynchronous loaders make their parts between frames (they are
// made at once without one); it loses it when that window goes, and the
// next window made gives it another. Main thread.
QQuickWindow* makeQuickWindow(QQmlComponent& component, const QVariantMap& properties,
                              QQmlContext* context, const std::string& what);

}  // namespace qivra::editor
