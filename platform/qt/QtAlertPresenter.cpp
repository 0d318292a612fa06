#include "platform/qt/QtAlertPresenter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <stop_token>
#include <vector>

namespace qivra::platform {

namespace {

QMessageBox::Icon icon(AlertStyle style) {
    switch (style) {
        case AlertStyle::Informational:
            return QMessageBox::Information;
        case AlertStyle::Warning:
            return QMessageBox::Warning;
        case AlertStyle::Critical:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its texts, not to its window title, which
// the window manager then cuts: the box is made wide enough for the title
// in the title bar's font with room for its buttons, but never wider than
// the screen.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const int frameButtons = 4 * QFontMetrics(titleFont).height();
    int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + frameButtons;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The details area's widest line, in columns.
constexpr int detailsColumns = 100;
// How often a guarded box looks whether its guard has ended.
constexpr int guardCheckMilliseconds = 20;

// The alert's details between its texts and its buttons: a read-only
// monospace area that scrolls, every line whole (a long one wraps, its
// continuation indented under its own start so lines stay told apart).
void addDetails(QMessageBox& box, const std::string& text) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (grid == nullptr || buttons == nullptr) return;
    auto* view = new QTextEdit(&box);
    view->setObjectName("alertDetails");
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    view->setFont(mono);
    const QFontMetrics metrics(mono);
    const int column = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    QTextCursor cursor(view->document());
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    const int margins = 2 * static_cast<int>(view->document()->documentMargin());
    const int frame = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    // A message box never grows past the screen's width less 480 pixels
    // (the whole width on screens up to 1024): the area leaves room for the
    // icon and margins beside it, and takes up to 55% of the screen's height.
    // Lines wrap at a fixed column, so a box narrower than the area after
    // all scrolls sideways rather than hiding the ends of lines.
    int columns = detailsColumns, visibleLines = 20;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        const int widest =
            room.width() <= 1024 ? room.width() * 6 / 10 : std::min(room.width() - 480, 1000) - 140;
        columns = std::clamp((widest - frame - margins) / column, 20, detailsColumns);
        visibleLines = std::max(10, room.height() * 55 / 100 / metrics.lineSpacing());
    }
    view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view->setLineWrapColumnOrWidth(columns * column + margins);
    int shownLines = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        qsizetype lead = 0;
        while (lead < line.size() && line[lead] == QLatin1Char(' '))
            ++lead;
        QTextBlockFormat format;
        format.setLeftMargin(static_cast<qreal>((lead + 2) * column));
        format.setTextIndent(static_cast<qreal>(-(lead + 2) * column));
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.insertText(line);
        // A wrapped line's continuations have its indent and two columns less.
        const int room = std::max(1, columns - static_cast<int>(lead) - 2);
        const int rest = std::max(0, static_cast<int>(line.size()) - columns);
        shownLines += 1 + (rest + room - 1) / room;
    }
    view->moveCursor(QTextCursor::Start);
    view->setMinimumWidth(columns * column + margins + frame);
    view->setFixedHeight(std::min(shownLines, visibleLines) * metrics.lineSpacing() + margins +
                         frame);
    int row = 0, columnIndex = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &columnIndex, &rowSpan, &columnSpan);
    grid->removeWidget(buttons);
    const int textColumn = grid->columnCount() > 2 ? 2 : 1;
    grid->addWidget(view, row, textColumn, 1, grid->columnCount() - textColumn);
    grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

// The alert's first moments: until `length` has passed on `clock` since the
// box was shown, and again since it first became the active window (when
// it is in front for the keyboard), it swallows the keys meant for it.
class InputGuard final : public QObject {
public:
    InputGuard(QWidget& box, const MonotonicClock& clock, std::chrono::milliseconds length)
        : box_(box), clock_(clock), length_(length), ends_(clock.now() + length) {}

    bool active() const { return clock_.now() < ends_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || (widget != &box_ && !box_.isAncestorOf(widget))) return false;
        switch (event->type()) {
            case QEvent::WindowActivate:
                if (widget == &box_ && !activated_) {
                    activated_ = true;
                    ends_ = clock_.now() + length_;
                }
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
                return active();
            default:
                return false;
        }
    }

private:
    QWidget& box_;
    const MonotonicClock& clock_;
    const std::chrono::milliseconds length_;
    MonotonicTime ends_;
    bool activated_ = false;
};

}  // namespace

SeamStatus QtAlertPresenter::status() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {false, false, "Alerts need the application's window system."};
    return {true, true, {}};
}

int QtAlertPresenter::runModal(const Alert& alert, std::stop_token stop) {
    return queue_.callOnMain([&]() -> int {
        if (!status().usable() || stop.stop_requested()) return alert.cancelButton;
        QMessageBox box;
        box.setIcon(icon(alert.style));
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(QString::fromStdString(alert.title));
        box.setText(QString::fromStdString(alert.title));
        box.setInformativeText(QString::fromStdString(alert.text));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        std::vector<QPushButton*> buttons;
        for (const auto& title : alert.buttons)
            buttons.push_back(
                box.addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
        if (buttons.empty()) buttons.push_back(box.addButton(QMessageBox::Ok));
        const auto button = [&](int index) {
            return buttons[static_cast<std::size_t>(index) < buttons.size() ? index : 0];
        };
        box.setDefaultButton(button(alert.defaultButton));
        box.setEscapeButton(button(alert.cancelButton));
        // A stop closes the box from the main thread; the shared pointer lets
        // a stop that comes after the box has gone find nothing to close.
        const auto open = std::make_shared<QPointer<QMessageBox>>(&box);
        std::stop_callback closeOnStop(stop, [this, open] {
            queue_.post([open] {
                if (*open) (*open)->reject();
            });
        });
        if (!alert.details.empty()) addDetails(box, alert.details);
        keepTitleWhole(box);
        const bool guarding = alert.inputGuard.count() > 0;
        for (auto* shown : buttons)
            shown->setEnabled(!guarding);
        InputGuard guard(box, clock_, alert.inputGuard);
        QTimer release;
        if (guarding) {
            QApplication::instance()->installEventFilter(&guard);
            QObject::connect(&release, &QTimer::timeout, &box, [&] {
                if (guard.active()) return;
                release.stop();
                QApplication::instance()->removeEventFilter(&guard);
                for (auto* shown : buttons)
                    shown->setEnabled(true);
                box.defaultButton()->setFocus();
            });
            release.start(guardCheckMilliseconds);
        }
        box.show();
        box.raise();
        box.activateWindow();
        box.exec();
        QApplication::instance()->removeEventFilter(&guard);
        open->clear();
        if (stop.stop_requested()) return alert.cancelButton;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
        return alert.cancelButton;  // closed without a button
    });
}

}  // namespace qivra::platform
