#include "editor/shell/QuickWindowMaking.h"

#include <QQmlComponent>
#include <stdexcept>

namespace qivra::editor {

QQuickWindow* makeQuickWindow(QQmlEngine& engine, const QUrl& url, const QVariantMap& properties,
                              QQmlContext* context, const std::string& what) {
    QQmlComponent component(&engine, url);
    // Qt 6.4 crashes making a component that failed to load: ask first.
    QObject* made =
        component.isReady() ? component.createWithInitialProperties(properties, context) : nullptr;
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
        delete made;
        throw std::runtime_error(what +
                                 " could not be made: " + component.errorString().toStdString());
    }
    return window;
}

}  // namespace qivra::editor
