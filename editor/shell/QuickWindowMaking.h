#pragma once

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>
#include <string>

namespace qivra::editor {

// The window the QML at `url` makes in `engine` (in `context` when given),
// with `properties` set before it completes; throws std::runtime_error
// saying that `what` could not be made, with QML's errors, when it makes
// none. Main thread.
QQuickWindow* makeQuickWindow(QQmlEngine& engine, const QUrl& url, const QVariantMap& properties,
                              QQmlContext* context, const std::string& what);

}  // namespace qivra::editor
