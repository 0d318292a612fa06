#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <utility>

#include "platform/clipboard/RestorableTypes.h"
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

// X11's names of plain text, in the order a read prefers them: UTF-8 first.
constexpr const char* plainTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                            "STRING"};

// Another program's targets as MIME types: its names of plain text are
// text/plain.
std::vector<std::string> typesOffered(const std::vector<std::string>& targets) {
    std::vector<std::string> types;
    for (const std::string& target : targets) {
        const std::string type = std::find(std::begin(plainTextTargets), std::end(plainTextTargets),
                                           target) != std::end(plainTextTargets)
                                     ? plainTextType
                                     : target;
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return types;
}

QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

QtClipboard::~QtClipboard() = default;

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

template <class F>
auto QtClipboard::readThroughQt(F fn) -> std::optional<decltype(fn(nullptr))> {
    return queue_.callOnMain([&]() -> std::optional<decltype(fn(nullptr))> {
        QClipboard* board = clipboard();
        if (!board) return fn(nullptr);
        if (!std::exchange(selectionOpened_, true)) {
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (x11 && x11->display()) selection_ = X11Selection::open(x11->display());
        }
        if (selection_ && !board->ownsClipboard()) return std::nullopt;
        return fn(board->mimeData(QClipboard::Clipboard));
    });
}

std::vector<std::string> QtClipboard::types() {
    auto own = readThroughQt([](const QMimeData* data) {
        std::vector<std::string> types;
        for (const QString& format : data ? data->formats() : QStringList())
            types.push_back(format.toStdString());
        return types;
    });
    return own ? std::move(*own) : typesOffered(selection_->targets());
}

std::optional<std::string> QtClipboard::read(const std::string& type) {
    auto own = readThroughQt([&](const QMimeData* data) -> std::optional<std::string> {
        // Our own text as set: reading it is no other program's fetch.
        if (const auto* text = dynamic_cast<const FetchCountingMimeData*>(data))
            return type == plainTextType ? std::optional(text->text()) : std::nullopt;
        const QString format = QString::fromStdString(type);
        if (!data || !data->hasFormat(format)) return std::nullopt;
        return data->data(format).toStdString();
    });
    if (own) return std::move(*own);
    // Only plain text needs the targets: which of its names the owner offers.
    return readForeign(type,
                       type == plainTextType ? selection_->targets() : std::vector<std::string>());
}

ClipboardContents QtClipboard::snapshot() {
    if (!foreignOwner()) return Clipboard::snapshot();
    const auto offered = selection_->targets();
    ClipboardContents contents;
    for (std::string& type : restorableTypes(typesOffered(offered)))
        if (auto bytes = readForeign(type, offered))
            contents.emplace_back(std::move(type), std::move(*bytes));
    return contents;
}

bool QtClipboard::foreignOwner() {
    return !readThroughQt([](const QMimeData*) { return true; });
}

std::optional<std::string> QtClipboard::readForeign(const std::string& type,
                                                    const std::vector<std::string>& offered) {
    if (type != plainTextType) return selection_->read(type);
    for (const char* target : plainTextTargets)
        if (std::find(offered.begin(), offered.end(), target) != offered.end()) {
            auto bytes = selection_->read(target);
            if (bytes && std::string_view(target) == "STRING")  // Latin-1
                return QString::fromLatin1(bytes->data(), static_cast<qsizetype>(bytes->size()))
                    .toStdString();
            return bytes;
        }
    return std::nullopt;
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
