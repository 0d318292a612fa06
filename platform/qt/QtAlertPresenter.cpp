#include "platform/qt/QtAlertPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
