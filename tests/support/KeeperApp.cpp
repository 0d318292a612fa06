// A window that refuses every request to close it, standing in for an
// application that asks to save its documents; it still ends on SIGTERM.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

namespace {

class KeeperWindow final : public QLabel {
public:
    KeeperWindow() : QLabel("Unsaved work") { setWindowTitle("Qivra keeper"); }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KeeperWindow window;
    window.resize(300, 80);
    window.show();
    return app.exec();
}
