#include "platform/qt/QtAlertPresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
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
        keepTitleWhole(box);
        box.show();
        box.raise();
        box.activateWindow();
        box.exec();
        open->clear();
        if (stop.stop_requested()) return alert.cancelButton;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
        return alert.cancelButton;  // closed without a button
    });
}

}  // namespace qivra::platform
