#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "platform/text/Utf8.h"

namespace qivra::platform {

namespace {

// `text` as UTF-8 for the clipboard, read as Qt reads text: malformed
// sequences become U+FFFD.
QByteArray utf8Bytes(const std::string& text) {
    if (!isValidUtf8(text)) return QString::fromStdString(text).toUtf8();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Text of ours, held as the UTF-8 that other applications are served (so
// neither a copy nor a paste converts it), whose every read by them (Qt
// serves their requests through retrieveData) moves a count.
class FetchCountingMimeData final : public QMimeData {
public:
    FetchCountingMimeData(QByteArray text, std::shared_ptr<std::atomic<std::int64_t>> fetches)
        : text_(std::move(text)), fetches_(std::move(fetches)) {
        setData(QString::fromLatin1(plainTextType), text_);
    }

    // The text as set, read without counting a fetch.
    std::string text() const { return text_.toStdString(); }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        ++*fetches_;
        return QMimeData::retrieveData(type, preferred);
    }

private:
    const QByteArray text_;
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
        return {false, false,
                "No X display is available, so there is no clipboard (DISPLAY is unset or "
                "unreachable)."};
    return {true, true, {}};
}

std::optional<std::string> QtClipboard::text() {
    return queue_.callOnMain([]() -> std::optional<std::string> {
        QClipboard* board = clipboard();
        if (!board) return std::nullopt;
        const QMimeData* data = board->mimeData(QClipboard::Clipboard);
        // Qt hands back our own data while we own the selection.
        if (const auto* own = dynamic_cast<const FetchCountingMimeData*>(data)) return own->text();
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
    QByteArray bytes = utf8Bytes(text);  // on the caller's thread
    queue_.callOnMain([&] {
        watchChanges();
        ++*changes_;
        if (QClipboard* board = clipboard()) {
            board->clear(QClipboard::Clipboard);
            board->setMimeData(new FetchCountingMimeData(std::move(bytes), fetches_),
                               QClipboard::Clipboard);  // takes ownership
        }
    });
}

ClipboardContents QtClipboard::snapshot() {
    const auto formats = queue_.callOnMain([] {
        QClipboard* board = clipboard();
        const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
        return data ? data->formats() : QStringList();
    });
    // The owner serves each type on request, converting as it goes: an image
    // comes in one type only (PNG when offered), not re-encoded into every
    // type it offers (megabytes each), and each type is read in a hop of its
    // own so the main thread serves other requests between them.
    const auto image = std::find_if(formats.begin(), formats.end(),
                                    [](const QString& format) { return format == "image/png"; });
    bool imageKept = false;
    ClipboardContents contents;
    for (const QString& format : formats) {
        // Qt's alias of the image types, and the selection's own targets
        // (TARGETS, TIMESTAMP, MULTIPLE), which are no content.
        if (format == "application/x-qt-image" || !format.contains('/')) continue;
        if (format.startsWith("image/")) {
            if (imageKept || (image != formats.end() && format != *image)) continue;
            imageKept = true;
        }
        auto bytes = queue_.callOnMain([&] {
            QClipboard* board = clipboard();
            const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
            return data ? std::optional(data->data(format).toStdString()) : std::nullopt;
        });
        if (!bytes) break;  // the clipboard went meanwhile
        contents.emplace_back(format.toStdString(), std::move(*bytes));
    }
    return contents;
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
