// A window of common controls for the UI-element commands to work: a
// "Save" button that counts its presses, a "Search" line edit, an "Enable
// sync" check box, "Small" and "Large" radio buttons, a "Volume" slider
// (0–100), a label reading "Status: idle", and a "Later" button shown one
// second after start; a menu bar (File > Save…, a disabled Export, Recent >
// a, b), a "Clicks" area counting the mouse presses it gets (a double click
// counts two) and a scroll area named "Lines". Every change is written, as JSON, to the
// file named by the first argument (atomically):
//   {"saves": 0, "search": "", "sync": false, "radio": "Small", "volume": 0,
//    "later": false, "menuSaves": 0, "recent": "", "clicks": 0, "scrolled": 0,
//    "scrollEnd": N, "active": false}
// ("active": whether the main window has the focus; it asks for it as it
// shows, and tells once the window manager has given it.)
// A second argument adds that many buttons "Item 1" … "Item N" below them
// (for timing searches over a large window); a third opens that many more
// plain windows, "Other window 1" … "Other window N" (for window cycling).
// A fourth, a secret, adds the screen tools' controls: a "Password" field
// holding it, a 60 × 60 red "Square", and buttons "Open report" (a window
// "Report" opens a second later), "Ask confirm" (a modal dialog "Confirm"
// with "OK" and "Cancel") and "Turn blue" (the square turns blue). With
// QIVRA_TEST_FIXED_SIZE set the main window cannot be resized.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/files/AtomicFile.h"

namespace {

// Counts every press of a mouse button on it, the second of a double click too.
class ClickArea final : public QLabel {
public:
    explicit ClickArea(std::function<void()> counted)
        : QLabel("Clicks"), counted_(std::move(counted)) {
        setMinimumSize(150, 30);
        setFrameShape(QFrame::Box);
        setAccessibleName("Clicks");
    }

protected:
    void mousePressEvent(QMouseEvent*) override { counted_(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { counted_(); }

private:
    std::function<void()> counted_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qivra-test-controls OUTPUT [EXTRA-BUTTONS [EXTRA-WINDOWS]]\n";
        return 2;
    }
    QApplication app(argc, argv);
    const std::filesystem::path output = argv[1];
    QWidget window;
    window.setWindowTitle("Qivra test controls");
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton("Save");
    auto* search = new QLineEdit;
    search->setAccessibleName("Search");
    // An X window of its own, as native child widgets have: no window for an
    // agent to move.
    search->setAttribute(Qt::WA_NativeWindow);
    auto* sync = new QCheckBox("Enable sync");
    auto* small = new QRadioButton("Small");
    auto* large = new QRadioButton("Large");
    small->setChecked(true);
    auto* volume = new QSlider(Qt::Horizontal);
    volume->setAccessibleName("Volume");
    volume->setRange(0, 100);
    volume->setMinimumWidth(300);
    auto* status = new QLabel("Status: idle");
    auto* later = new QPushButton("Later");
    later->hide();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{save, search, sync, small, large, volume, status, later})
        layout->addWidget(widget);
    auto* items = new QGridLayout;
    const int extra = argc > 2 ? std::atoi(argv[2]) : 0;
    for (int item = 1; item <= extra; ++item)
        items->addWidget(new QPushButton(QString("Item %1").arg(item)), (item - 1) / 25,
                         (item - 1) % 25);
    layout->addLayout(items);

    int saves = 0, menuSaves = 0, clicks = 0;
    std::string recent;
    std::function<void()> write;
    auto* menuBar = new QMenuBar;
    QMenu* file = menuBar->addMenu("File");
    QAction* saveItem = file->addAction("Save\u2026");
    file->addAction("Export")->setEnabled(false);
    QMenu* recentMenu = file->addMenu("Recent");
    for (const char* name : {"a", "b"})
        QObject::connect(recentMenu->addAction(name), &QAction::triggered, [&, name] {
            recent = name;
            write();
        });
    QObject::connect(saveItem, &QAction::triggered, [&] {
        ++menuSaves;
        write();
    });
    layout->setMenuBar(menuBar);
    // Side by side, low: the window still fits a quarter of a 1280 × 800 screen.
    auto* row = new QHBoxLayout;
    row->addWidget(new ClickArea([&] {
        ++clicks;
        write();
    }));
    auto* scroll = new QScrollArea;
    scroll->setAccessibleName("Lines");
    auto* tall = new QLabel(QString("line\n").repeated(200));
    scroll->setWidget(tall);
    scroll->setMinimumHeight(30);
    scroll->setMaximumHeight(60);
    row->addWidget(scroll);
    layout->addLayout(row);
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, [&] { write(); });

    write = [&] {
        const nlohmann::json state{{"saves", saves},
                                   {"menuSaves", menuSaves},
                                   {"recent", recent},
                                   {"clicks", clicks},
                                   {"scrolled", scroll->verticalScrollBar()->value()},
                                   {"scrollEnd", scroll->verticalScrollBar()->maximum()},
                                   {"search", search->text().toStdString()},
                                   {"sync", sync->isChecked()},
                                   {"radio", small->isChecked() ? "Small" : "Large"},
                                   {"volume", volume->value()},
                                   {"later", later->isVisible()},
                                   {"active", window.isActiveWindow()}};
        qivra::platform::writeFileAtomically(output, state.dump());
    };
    QObject::connect(save, &QPushButton::clicked, [&] {
        ++saves;
        write();
    });
    QObject::connect(search, &QLineEdit::textChanged, write);
    QObject::connect(sync, &QCheckBox::toggled, write);
    QObject::connect(small, &QRadioButton::toggled, write);
    QObject::connect(volume, &QSlider::valueChanged, write);
    QTimer::singleShot(1000, [&] {
        later->show();
        write();
    });
    QWidget* square = nullptr;
    QWidget report;
    QDialog confirm(&window);
    if (argc > 4) {
        auto* password = new QLineEdit(argv[4]);
        password->setEchoMode(QLineEdit::Password);
        password->setAccessibleName("Password");
        square = new QWidget;
        square->setAccessibleName("Square");
        square->setFixedSize(60, 60);
        square->setAutoFillBackground(true);
        const auto paint = [square](Qt::GlobalColor colour) {
            QPalette palette = square->palette();
            palette.setColor(QPalette::Window, colour);
            square->setPalette(palette);
        };
        paint(Qt::red);
        auto* openReport = new QPushButton("Open report");
        auto* askConfirm = new QPushButton("Ask confirm");
        auto* turnBlue = new QPushButton("Turn blue");
        auto* extras = new QHBoxLayout;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{password, square, openReport, askConfirm, turnBlue})
            extras->addWidget(widget);
        layout->addLayout(extras);
        report.setWindowTitle("Report");
        report.resize(300, 120);
        confirm.setWindowTitle("Confirm");
        confirm.setModal(true);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &confirm);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
        (new QVBoxLayout(&confirm))->addWidget(buttons);
        QObject::connect(openReport, &QPushButton::clicked,
                         [&] { QTimer::singleShot(1000, [&] { report.show(); }); });
        // open(), not exec(): the press that asked must be answered first.
        QObject::connect(askConfirm, &QPushButton::clicked, [&] { confirm.open(); });
        QObject::connect(turnBlue, &QPushButton::clicked, [paint] { paint(Qt::blue); });
    }
    std::vector<std::unique_ptr<QWidget>> others;
    for (int other = 1; other <= (argc > 3 ? std::atoi(argv[3]) : 0); ++other) {
        others.push_back(std::make_unique<QLabel>(QString("Other window %1").arg(other)));
        others.back()->setWindowTitle(QString("Other window %1").arg(other));
        others.back()->resize(240, 80);
        others.back()->show();
    }
    if (std::getenv("QIVRA_TEST_FIXED_SIZE")) window.setFixedSize(window.sizeHint());
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [&] { write(); });
    window.show();
    window.activateWindow();
    write();
    return app.exec();
}
