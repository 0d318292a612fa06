#include "platform/qt/QtStatusBar.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTranslator>

#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

struct QtStatusBar::Live {
    Item item;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QSystemTrayIcon> icon;
};

namespace {

QString menuText(const std::string& title) {
    return QString::fromStdString(title).replace('&', "&&");
}

// The item's own image when readable, else its symbol.
QIcon itemIcon(const StatusBar::Item& item) {
    QPixmap image;
    if (!item.image.empty() &&
        image.loadFromData(item.image.data(), static_cast<uint>(item.image.size())))
        return QIcon(image.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return symbolIcon(item.symbol);
}

// Names the Super key as it is printed on Linux keyboards wherever Qt writes
// a key sequence's native text; every other text is left to Qt.
class SuperKeyName final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Meta") == 0)
            return QStringLiteral("Super");
        return {};
    }
};

}  // namespace

QtStatusBar::QtStatusBar() : keyNames_(std::make_unique<SuperKeyName>()) {
    QCoreApplication::installTranslator(keyNames_.get());
}

QtStatusBar::~QtStatusBar() {
    QCoreApplication::removeTranslator(keyNames_.get());
}

bool QtStatusBar::hostAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtStatusBar::fill(QMenu& menu, const std::vector<MenuEntry>& entries) {
    menu.clear();
    for (const auto& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator:
                menu.addSeparator();
                break;
            case MenuEntry::Kind::submenu: {
                QMenu* inner = menu.addMenu(symbolIcon(entry.symbol), menuText(entry.title));
                fill(*inner, entry.children);
                break;
            }
            case MenuEntry::Kind::label:
            case MenuEntry::Kind::action: {
                QAction* action = menu.addAction(symbolIcon(entry.symbol), menuText(entry.title));
                action->setEnabled(entry.kind == MenuEntry::Kind::action && entry.enabled);
                if (entry.checked) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                if (!entry.keyText.empty()) {
                    // Shown beside the title (and sent to a StatusNotifier
                    // host), never bound: the tray menu has no window of its own.
                    // Qt's portable text calls the Super key Meta.
                    action->setShortcut(QKeySequence::fromString(
                        QString::fromStdString(entry.keyText).replace("Super+", "Meta+")));
                    action->setShortcutContext(Qt::WidgetShortcut);
                }
                if (entry.action) QObject::connect(action, &QAction::triggered, entry.action);
                break;
            }
        }
    }
}

StatusBar::ItemID QtStatusBar::addItem(Item item) {
    auto live = std::make_unique<Live>();
    live->item = std::move(item);
    live->icon = std::make_unique<QSystemTrayIcon>(itemIcon(live->item));
    // A tooltip is plain text for the tray hosts that read markup.
    live->icon->setToolTip(QString::fromStdString(live->item.tooltip).toHtmlEscaped());
    Live* raw = live.get();
    if (raw->item.menu) {
        raw->menu = std::make_unique<QMenu>();
        QObject::connect(raw->menu.get(), &QMenu::aboutToShow,
                         [raw] { fill(*raw->menu, raw->item.menu()); });
        fill(*raw->menu, raw->item.menu());
        raw->icon->setContextMenu(raw->menu.get());
    }
    QObject::connect(raw->icon.get(), &QSystemTrayIcon::activated,
                     [this, id = nextID_](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) open(id);
                     });
    raw->icon->show();
    const ItemID id = nextID_++;
    items_.emplace(id, std::move(live));
    return id;
}

void QtStatusBar::removeItem(ItemID id) {
    items_.erase(id);
}

void QtStatusBar::open(ItemID id) {
    const auto found = items_.find(id);
    if (found == items_.end()) return;
    Live& live = *found->second;
    if (live.item.click)
        live.item.click();
    else if (live.menu)
        live.menu->popup(QCursor::pos());
}

void QtStatusBar::refreshMenu(ItemID id) {
    const auto found = items_.find(id);
    if (found == items_.end() || !found->second->menu) return;
    fill(*found->second->menu, found->second->item.menu());
}

void QtStatusBar::popUpAtPointer(std::vector<MenuEntry> entries) {
    if (entries.empty()) return;
    popUp_ = std::make_unique<QMenu>();
    fill(*popUp_, entries);
    popUp_->popup(QCursor::pos());
}

}  // namespace qivra::platform
