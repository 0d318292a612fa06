// A stand-in file manager: one window "Files" whose list view shows the
// entries of the folder named by the first argument, each item described by
// its file URL (as a Qt file view may describe its items to assistive
// technologies); the entries named by the further arguments (by name or by
// path) are selected.
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: qivra-test-file-list FOLDER [SELECTED-NAME…]\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QStringList selected;
    for (int i = 2; i < argc; ++i)
        selected << QString::fromLocal8Bit(argv[i]);

    QWidget window;
    window.setWindowTitle("Files");
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QListView;
    view->setAccessibleName("Folder contents");
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* model = new QStandardItemModel(view);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QStandardItem(name);
        item->setData(QUrl::fromLocalFile(folder.filePath(name)).toString(QUrl::FullyEncoded),
                      Qt::AccessibleDescriptionRole);
        item->setEditable(false);
        model->appendRow(item);
    }
    view->setModel(model);
    for (int row = 0; row < model->rowCount(); ++row)
        if (const QString name = model->item(row)->text();
            selected.contains(name) || selected.contains(folder.filePath(name)))
            view->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select);
    layout->addWidget(view);
    window.resize(400, 300);
    window.show();
    return app.exec();
}
