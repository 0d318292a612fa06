#include "editor/preferences/PreferencesWindowHost.h"

#include <QEvent>
#include <QQmlEngine>

#include "editor/preferences/PreferencesViewModel.h"
#include "editor/shell/QuickWindowMaking.h"

namespace qivra::editor {

PreferencesWindowHost::PreferencesWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                                             ViewModelFactory makeViewModel, QObject* parent)
    : QObject(parent),
      qml_(qml),
      filePanels_(filePanels),
      makeViewModel_(std::move(makeViewModel)) {}

PreferencesWindowHost::~PreferencesWindowHost() {
    delete window_.data();
}

void PreferencesWindowHost::open() {
    if (!window_) {
        viewModel_ = makeViewModel_();
        engine_ = qml_.acquire();
        try {
            window_ = makeQuickWindow(
                *engine_, QUrl(QStringLiteral("qrc:/Qivra/Editor/PreferencesWindow.qml")),
                {{"prefs", QVariant::fromValue(viewModel_.get())},
                 {"filePanels", QVariant::fromValue(filePanels_)}},
                nullptr, "The Preferences window");
        } catch (...) {
            viewModel_.reset();
            engine_.reset();
            throw;
        }
        window_->installEventFilter(this);
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
}

bool PreferencesWindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(this, &PreferencesWindowHost::drop, Qt::QueuedConnection);
    return false;
}

void PreferencesWindowHost::drop() {
    if (window_) window_->deleteLater();
    window_ = nullptr;
    if (viewModel_) viewModel_.release()->deleteLater();
    engine_.reset();
}

}  // namespace qivra::editor
