// A window with one text field, standing in for the application a user types
// into. Its text is written to the file named by the first argument
// (atomically, once the changes of a burst have been read): the first line is
// the CLOCK_MONOTONIC time in nanoseconds when the field last went from empty
// to holding text, the rest the text. The file first appears, empty, once the
// field holds the keyboard focus. A second argument is the field's first
// text, selected.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <iostream>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/TypingTargetApp.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qivra-test-textfield OUTPUT [SELECTED-TEXT]\n";
        return 2;
    }
    QApplication app(argc, argv);
    const std::filesystem::path output = argv[1];
    QLineEdit field;
    field.setWindowTitle("Qivra test field");
    field.setMaxLength(1 << 20);
    field.resize(400, 40);
    if (argc > 2) {
        field.setText(QString::fromUtf8(argv[2]));
        field.selectAll();
    }
    long long filled = 0;
    bool scheduled = false;
    const auto write = [&] {
        scheduled = false;
        const std::string contents = std::to_string(filled) + "\n" + field.text().toStdString();
        qivra::platform::writeFileAtomically(output, contents);
    };
    QString before;
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) {
        if (before.isEmpty() && !text.isEmpty()) filled = qivra::testing::monotonicNanoseconds();
        before = text;
        if (!scheduled) QTimer::singleShot(0, write);
        scheduled = true;
    });
    field.show();
    field.activateWindow();
    qivra::testing::whenFocused(field, write);
    return QApplication::exec();
}
