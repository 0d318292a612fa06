#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qivra::platform {

namespace {

// Text of ours whose every read (Qt serves other applications' requests
// through it) moves a count.
class FetchCountingMimeData final : public QMimeData {
public:
    explicit FetchCountingMimeData(std::shared_ptr<std::atomic<std::int64_t>> fetches)
        : fetches_(std::move(fetches)) {}

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        ++*fetches_;
        return QMimeData::retrieveData(type, preferred);
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> fetches_;
};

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

std::optional<std::int64_t> QtClipboard::fetchCount() {
    return fetches_->load();
}

void QtClipboard::setText(const std::string& text) {
    queue_.callOnMain([&] {
        watchChanges();
        ++*changes_;
        if (QClipboard* board = clipboard()) {
            board->clear(QClipboard::Clipboard);
            auto* data = new FetchCountingMimeData(fetches_);
            data->setText(QString::fromStdString(text));
            board->setMimeData(data, QClipboard::Clipboard);  // takes ownership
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
