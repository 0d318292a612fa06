#include "platform/qt/QtConflictWindow.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

QtConflictWindow::QtConflictWindow() = default;

QtConflictWindow::~QtConflictWindow() = default;

QDialog* QtConflictWindow::build(const Content& content) {
    dialog_ = std::make_unique<QDialog>();
    QDialog* dialog = dialog_.get();
    dialog->setWindowTitle(QString::fromStdString(content.title));
    dialog->setFixedSize(500, 330);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* icon = new QLabel;
    const QIcon appIcon = QApplication::windowIcon();
    icon->setPixmap((appIcon.isNull() ? symbolIcon("bolt.fill") : appIcon).pixmap(72, 72));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(72, 72);
    auto* title = new QLabel(QString::fromStdString(content.title));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont titleFont = title->font();
    // Sizes in pixels, as the window's own size is: in points the texts
    // outgrow it on a 96 dpi screen.
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* message = new QLabel(QString::fromStdString(content.message));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    QFont messageFont = message->font();
    messageFont.setPixelSize(16);
    message->setFont(messageFont);
    auto* button = new QPushButton(QString::fromStdString(content.button));
    button->setDefault(true);
    button->setAutoDefault(true);
    button->setMinimumHeight(42);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addSpacing(20);
    text->addWidget(message, 1);
    text->addSpacing(24);
    text->addWidget(button);
    auto* layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(28, 26, 28, 28);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addSpacing(22);
    layout->addLayout(text, 1);
    QObject::connect(dialog, &QDialog::finished, dialog, [this] { finished(); });
    return dialog;
}

void QtConflictWindow::runModal(const Content& content) {
    QDialog* dialog = build(content);
    dialog->exec();
}

void QtConflictWindow::show(const Content& content, std::function<void()> onDismiss) {
    onDismiss_ = std::move(onDismiss);
    QDialog* dialog = build(content);
    dialog->show();
    raise();
}

bool QtConflictWindow::isVisible() const {
    return dialog_ && dialog_->isVisible();
}

void QtConflictWindow::raise() {
    if (!dialog_) return;
    dialog_->raise();
    dialog_->activateWindow();
}

void QtConflictWindow::dismiss() {
    if (dialog_ && dialog_->isVisible()) dialog_->accept();
}

void QtConflictWindow::finished() {
    if (auto done = std::exchange(onDismiss_, {})) done();
}

}  // namespace qivra::platform
