#include "editor/shell/QuickWindowHost.h"

#include <QEvent>
#include <QQmlContext>
#include <QQmlEngine>

#include "editor/shell/QuickWindowMaking.h"

namespace qivra::editor {

namespace {

platform::ScreenRect rectOf(const QRect& rect) {
    return {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())};
}

}  // namespace

QuickWindowHost::QuickWindowHost(platform::QmlEngineSource qml, QObject* filePanels, Window window,
                                 QObject* parent)
    : QObject(parent), qml_(qml), filePanels_(filePanels), shape_(std::move(window)) {}

QuickWindowHost::~QuickWindowHost() {
    // A window still open as the application ends reopens there next time.
    if (window_) savePlace();
    delete window_.data();
}

void QuickWindowHost::keepPlace(platform::UserDefaults& defaults, const platform::Screen& screen,
                                std::string name) {
    place_.emplace(defaults, std::move(name));
    screen_ = &screen;
}

void QuickWindowHost::restorePlace() {
    if (!place_) return;
    const auto place = place_->restored(platform::usableScreenRects(*screen_));
    if (!place) return;
    const auto& content = place->content;
    window_->setGeometry(
        QRect(qRound(content.x), qRound(content.y), qRound(content.width), qRound(content.height)));
}

void QuickWindowHost::savePlace() {
    if (!place_ || !window_->isVisible()) return;
    place_->save({rectOf(window_->frameGeometry()), rectOf(window_->geometry())});
}

QQmlContext* QuickWindowHost::makeContext(QQmlEngine&, QObject&) {
    return nullptr;
}

void QuickWindowHost::aboutToMake(QObject&) {}

void QuickWindowHost::open() {
    if (!window_) {
        viewModel_ = makeViewModel();
        engine_ = qml_.acquire();
        QQmlContext* context = nullptr;
        try {
            QQmlComponent component(engine_.get(), shape_.qml);
            // Before the window's bindings first run, so that they read the
            // state it comes up in once; a window that cannot load leaves
            // the view model untouched.
            if (component.isReady()) aboutToMake(*viewModel_);
            context = makeContext(*engine_, *viewModel_);
            window_ =
                makeQuickWindow(component,
                                {{shape_.viewModelProperty, QVariant::fromValue(viewModel_.get())},
                                 {"filePanels", QVariant::fromValue(filePanels_)}},
                                context, shape_.what);
        } catch (...) {
            delete context;
            viewModel_.reset();
            engine_.reset();
            throw;
        }
        if (context) context->setParent(window_);  // goes with the window
        window_->installEventFilter(this);
        restorePlace();
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
}

bool QuickWindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        savePlace();
        if (onClosing) onClosing();
        // After the close has been handled: the window still runs it.
        QMetaObject::invokeMethod(this, &QuickWindowHost::drop, Qt::QueuedConnection);
    }
    return false;
}

void QuickWindowHost::drop() {
    if (window_) window_->deleteLater();
    window_ = nullptr;
    // The QML still holds the view model until the window is gone; the
    // engine goes after both.
    if (viewModel_) viewModel_.release()->deleteLater();
    engine_.reset();
}

}  // namespace qivra::editor
