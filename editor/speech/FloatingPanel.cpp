#include "editor/speech/FloatingPanel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

namespace qivra::editor {

FloatingPanel::FloatingPanel(platform::QmlEngineSource engine, QString qmlFile, QObject* model,
                             std::function<void(QQuickWindow&)> place)
    : source_(engine), qmlFile_(std::move(qmlFile)), model_(model), place_(std::move(place)) {}

FloatingPanel::~FloatingPanel() {
    delete window_.data();
}

void FloatingPanel::show() {
    if (!window_) {
        if (!engine_) engine_ = source_.acquire();
        QQmlComponent component(engine_.get(),
                                QUrl(QStringLiteral("qrc:/Qivra/Editor/") + qmlFile_));
        QObject* made =
            component.createWithInitialProperties({{"model", QVariant::fromValue(model_)}});
        window_ = qobject_cast<QQuickWindow*>(made);
        if (!window_) {
            qWarning("%s", qPrintable(component.errorString()));
            delete made;
            return;
        }
        window_->setFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
        // The X11 platform plugin then asks the window manager not to focus it.
        window_->setProperty("_q_showWithoutActivating", true);
        if (place_) place_(*window_);
    }
    window_->show();
    window_->raise();
}

void FloatingPanel::hide() {
    if (window_) window_->hide();
}

void centreOnScreen(QQuickWindow& window) {
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->availableGeometry();
        window.setPosition(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

}  // namespace qivra::editor
