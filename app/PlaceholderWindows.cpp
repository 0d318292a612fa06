#include "app/PlaceholderWindows.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace qivra::app {

namespace {

void present(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

PlaceholderWindows::PlaceholderWindows(Commands commands) : commands_(std::move(commands)) {}

PlaceholderWindows::~PlaceholderWindows() = default;

void PlaceholderWindows::openEditor() {
    if (!editor_) {
        editor_ = std::make_unique<QMainWindow>();
        editor_->setObjectName("editor");
        editor_->setWindowTitle("Qivra Pro - Editor");
        editor_->resize(1100, 700);
        editor_->setMinimumSize(900, 600);
        auto* body = new QLabel("The editor is not part of this build yet.");
        body->setAlignment(Qt::AlignCenter);
        editor_->setCentralWidget(body);
        auto* application = editor_->menuBar()->addMenu("Qivra Pro");
        auto* preferences = application->addAction("Preferences…");
        preferences->setShortcut(QKeySequence("Ctrl+,"));
        QObject::connect(preferences, &QAction::triggered, [this] {
            if (commands_.openPreferences) commands_.openPreferences();
        });
        // The updater cannot check for updates on this platform yet.
        application->addAction("Check for Updates...")->setEnabled(false);
        auto* help = editor_->menuBar()->addMenu("Help");
        QObject::connect(help->addAction("Export Support Report…"), &QAction::triggered, [this] {
            if (commands_.exportSupportReport) commands_.exportSupportReport();
        });
        auto* manual = help->addAction("Qivra Pro Help");
        manual->setShortcut(QKeySequence("Ctrl+?"));
        QObject::connect(manual, &QAction::triggered, [this] {
            if (commands_.openHelp) commands_.openHelp();
        });
    }
    present(editor_.get());
}

void PlaceholderWindows::openPreferences() {
    if (!preferences_) {
        auto* window = new QLabel("The preferences are not part of this build yet.");
        window->setAlignment(Qt::AlignCenter);
        window->setWindowTitle("Preferences");
        window->resize(600, 650);
        preferences_.reset(window);
    }
    present(preferences_.get());
}

}  // namespace qivra::app
