#include "platform/qt/QtAlertPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

int QtAlertPresenter::runModal(const Alert& alert) {
    return queue_.callOnMain([&]() -> int {
        if (!status().usable()) return 0;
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
        box.setDefaultButton(buttons.front());
        box.activateWindow();
        box.exec();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
        return 0;  // closed without a button: the first one, as a user's Return would choose
    });
}

}  // namespace qivra::platform
