// A window that takes typed text as a text field does, but lays out no line:
// what a key costs it does not grow with the text's length, so that it
// measures how fast a typist sends rather than how fast a long line is laid
// out again. It reads keys through Qt as any Qt application does, keymap
// changes included. Ctrl+A selects the whole text, which BackSpace deletes or
// the next character replaces; BackSpace alone deletes the last character.
// The file it writes is the text field's (tests/support/TextFieldApp.cpp):
// the first line the CLOCK_MONOTONIC time in nanoseconds when the text last
// went from empty to holding some, the rest the text, written atomically
// once the keys of a burst have been read; it first appears, empty, once the
// window holds the keyboard focus.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <iostream>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/TypingTargetApp.h"

namespace {

class KeyText final : public QWidget {
public:
    explicit KeyText(std::filesystem::path output) : output_(std::move(output)) {
        setWindowTitle("Qivra test key text");
        setFocusPolicy(Qt::StrongFocus);
        resize(400, 40);
    }

    void write() {
        scheduled_ = false;
        qivra::platform::writeFileAtomically(output_,
                                             std::to_string(filled_) + "\n" + text_.toStdString());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool wasEmpty = text_.isEmpty();
        if (event->matches(QKeySequence::SelectAll)) {
            selected_ = true;
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            if (selected_)
                text_.clear();
            else
                text_.chop(1);
        } else if (const QString typed = event->text(); !typed.isEmpty() && typed[0].isPrint()) {
            if (selected_) text_.clear();
            text_ += typed;
        } else {
            return;
        }
        selected_ = false;
        if (wasEmpty && !text_.isEmpty()) filled_ = qivra::testing::monotonicNanoseconds();
        if (!scheduled_) QTimer::singleShot(0, this, [this] { write(); });
        scheduled_ = true;
    }

private:
    const std::filesystem::path output_;
    QString text_;
    long long filled_ = 0;
    bool selected_ = false;
    bool scheduled_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qivra-test-keytext OUTPUT\n";
        return 2;
    }
    QApplication app(argc, argv);
    KeyText window(argv[1]);
    window.show();
    window.activateWindow();
    qivra::testing::whenFocused(window, [&window] { window.write(); });
    return QApplication::exec();
}
