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

void QtClipboard::watchChanges() {
    QClipboard* board = clipboard();
    if (watching_ || !board) return;
    watching_ = true;
    QObject::connect(board, &QClipboard::changed, board,
                     [changes = changes_](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard) ++*changes;
                     });
}

std::int64_t QtClipboard::changeCount() {
    return queue_.callOnMain([this] {
        watchChanges();
        return changes_->load();
    });
}

void QtClipboard::setText(const std::string& text) {
    queue_.callOnMain([&] {
        watchChanges();
        ++*changes_;
        if (QClipboard* board = clipboard()) {
            board->clear(QClipboard::Clipboard);
            board->setText(QString::fromStdString(text), QClipboard::Clipboard);
        }
    });
}

ClipboardContents QtClipboard::snapshot() {
    return queue_.callOnMain([] {
        ClipboardContents contents;
        QClipboard* board = clipboard();
        const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
        if (!data) return contents;
        for (const QString& format : data->formats()) {
            const QByteArray bytes = data->data(format);
            contents.emplace_back(format.toStdString(), bytes.toStdString());
        }
        return contents;
    });
}

void QtClipboard::restore(const ClipboardContents& contents) {
    queue_.callOnMain([&] {
        watchChanges();
        ++*changes_;
        QClipboard* board = clipboard();
        if (!board) return;
        board->clear(QClipboard::Clipboard);
        if (contents.empty()) return;
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : contents)
            data->setData(QString::fromStdString(type),
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        board->setMimeData(data, QClipboard::Clipboard);  // takes ownership
    });
}

}  // namespace qivra::platform
