#include "editor/shell/QuickWindowMaking.h"

#include <memory>
#include <stdexcept>

namespace qivra::editor {

QQuickWindow* makeQuickWindow(QQmlComponent& component, const QVariantMap& properties,
                              QQmlContext* context, const std::string& what) {
    const auto failed = [&] {
        return std::runtime_error(what +
                                  " could not be made: " + component.errorString().toStdString());
    };
    // Qt 6.4 crashes making a component that failed to load: ask first.
    QQmlEngine* engine = component.engine();
    std::unique_ptr<QObject> made(
        component.isReady() && engine
            ? component.beginCreate(context ? context : engine->rootContext())
            : nullptr);
    if (!made) throw failed();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    // Before the window's parts complete: an asynchronous loader starts then.
    if (window && !engine->incubationController())
        engine->setIncubationController(window->incubationController());
    component.setInitialProperties(made.get(), properties);
    component.completeCreate();
    if (!window || component.isError()) throw failed();
    return qobject_cast<QQuickWindow*>(made.release());
}

}  // namespace qivra::editor
