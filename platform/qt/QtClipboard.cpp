#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qivra::platform {

namespace {

QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

SeamStatus QtClipboard::status() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {false, false, "The clipboard needs a graphical session."};
    return {true, true, {}};
}

std::optional<std::string> QtClipboard::text() {
    return queue_.callOnMain([]() -> std::optional<std::string> {
        QClipboard* board = clipboard();
        if (!board) return std::nullopt;
        const QMimeData* data = board->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasText()) return std::nullopt;
        return data->text().toStdString();
    });
}

void QtClipboard::setText(const std::string& text) {
    queue_.callOnMain([&] {
        if (QClipboard* board = clipboard()) {
            board->clear(QClipboard::Clipboard);
            board->setText(QString::fromStdString(text), QClipboard::Clipboard);
        }
    });
}

}  // namespace qivra::platform
