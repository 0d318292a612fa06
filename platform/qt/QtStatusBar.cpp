#include "platform/qt/QtStatusBar.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <optional>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateFolder.h"
#include "platform/memory/FreedMemory.h"
#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

struct QtStatusBar::Live {
    Item item;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QSystemTrayIcon> icon;
    // Follows the panel under a bolt for about eight seconds from each time
    // the icon paints: the tray places and maps it after the first looks may
    // have read the screen where it stood before, and a panel may paint
    // itself after the icon. The first look comes a quarter second after the
    // paint and each next one twice as long after the last, so a tray that
    // settled costs five screen reads, not one every quarter second.
    static constexpr int firstPanelLook = 250;  // milliseconds
    static constexpr int panelLookCount = 5;
    QTimer panelWatch;
    int panelLooks = 0;
    bool onDarkPanel = false;

    void followPanel() {
        panelLooks = 0;
        // A look due soon stays, so a run of paints cannot put it off.
        if (!panelWatch.isActive() || panelWatch.remainingTime() > firstPanelLook)
            panelWatch.start(firstPanelLook);
    }

    void panelLooked() {
        if (++panelLooks >= panelLookCount)
            panelWatch.stop();
        else
            panelWatch.setInterval(firstPanelLook << panelLooks);
    }
};

namespace {

QIcon entryIcon(const MenuEntry& entry) {
    return entry.icon.empty() ? symbolIcon(entry.symbol) : applicationIcon(entry.icon);
}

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

bool isBolt(const StatusBar::Item& item) {
    return item.image.empty() && item.symbol == "bolt.fill";
}

// The bolt for a dark panel or a light one (the theme's symbolic bolt, when
// it has one).
QIcon boltFor(bool darkPanel) {
    return darkPanel ? trayBoltIcon(true) : QIcon::fromTheme(trayIconName, trayBoltIcon(false));
}

// Whether the panel around `place` is dark, judged by the corners of the
// icon's cell, which the bolt leaves free; nothing while the icon has no
// place on a screen yet (an XEmbed tray places it once docked).
std::optional<bool> panelIsDark(const QRect& place) {
    if (!place.isValid() || place.width() < 4 || place.height() < 4) return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr) return std::nullopt;
    const QImage cell = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (cell.isNull()) return std::nullopt;
    double luminance = 0;
    int samples = 0;
    for (const int x : {0, 1, cell.width() - 2, cell.width() - 1})
        for (const int y : {0, 1, cell.height() - 2, cell.height() - 1}) {
            const QColor colour = cell.pixelColor(x, y);
            luminance +=
                0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
            ++samples;
        }
    return luminance / samples < 0.5;
}

// What the XEmbed tray icons, widgets of Qt's own, are sent.
//
// Qt gives a widget the second press of a double click only as the double
// click, which the icon takes for the left button alone (as a DoubleClick
// activation). So a click on the icon soon after the one that opened its
// menu (a menu closed at once, or an item chosen quickly) did nothing. Here
// a double click on the icon is its second click: the press is handed to
// the icon as a press.
//
// An icon paints once the tray has docked and mapped it (Qt tells of no
// move then), and again when the tray asks: `painted` hears each.
class TrayIconEvents final : public QObject {
public:
    explicit TrayIconEvents(std::function<void()> painted) : painted_(std::move(painted)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::Paint) ||
            !watched->isWidgetType() || !watched->inherits("QSystemTrayIconSys"))
            return false;
        if (event->type() == QEvent::Paint) {
            painted_();
            return false;
        }
        const auto* click = static_cast<QMouseEvent*>(event);
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(),
                          click->globalPosition(), click->button(), click->buttons(),
                          click->modifiers(), click->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }

private:
    std::function<void()> painted_;
};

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

QtStatusBar::QtStatusBar(const std::filesystem::path& iconFolder)
    : keyNames_(std::make_unique<SuperKeyName>()),
      iconEvents_(std::make_unique<TrayIconEvents>([this] {
          for (const auto& [id, live] : items_)
              if (isBolt(live->item)) live->followPanel();
      })) {
    QCoreApplication::installTranslator(keyNames_.get());
    // The icons' widgets come and go with the tray: the application's
    // filter sees each.
    QCoreApplication::instance()->installEventFilter(iconEvents_.get());
    if (iconFolder.empty()) return;
    const auto file = iconFolder / "hicolor/scalable/apps" / (std::string(trayIconName) + ".svg");
    try {
        if (readWholeFile(file) != std::optional<std::string>(trayIconSvg())) {
            // Only the user's own tray host reads it.
            if (createPrivateFolders(file.parent_path())) return;
            writeFileAtomically(file, trayIconSvg(), 0600);
        }
    } catch (const std::exception&) {
        // A folder that cannot be written leaves the drawn bolt.
    }
}

QtStatusBar::~QtStatusBar() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(iconEvents_.get());
    QCoreApplication::removeTranslator(keyNames_.get());
}

bool QtStatusBar::hostAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtStatusBar::showMessage(const std::string& title, const std::string& text) {
    if (items_.empty() || !hostAvailable()) return false;
    QSystemTrayIcon& icon = *items_.begin()->second->icon;
    if (!icon.isVisible()) return false;
    icon.showMessage(QString::fromStdString(title), QString::fromStdString(text),
                     QSystemTrayIcon::Warning);
    return true;
}

void QtStatusBar::fill(QMenu& menu, const std::vector<MenuEntry>& entries) {
    // clear() leaves the submenus, which are children of `menu`, alive.
    for (QAction* action : menu.actions())
        if (QMenu* inner = action->menu(); inner != nullptr && inner->parent() == &menu)
            inner->deleteLater();
    menu.clear();
    for (const auto& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator:
                menu.addSeparator();
                break;
            case MenuEntry::Kind::submenu: {
                // Filled when first opened: a QAction for every shortcut of
                // a large store costs several times the store's own memory.
                // A StatusNotifier host asks for it through dbusmenu's
                // AboutToShow, which Qt passes on as aboutToShow.
                QMenu* inner = menu.addMenu(entryIcon(entry), menuText(entry.title));
                QObject::connect(
                    inner, &QMenu::aboutToShow, inner,
                    [inner, children = entry.children] { fill(*inner, children); },
                    Qt::SingleShotConnection);
                break;
            }
            case MenuEntry::Kind::label:
            case MenuEntry::Kind::action: {
                QAction* action = menu.addAction(entryIcon(entry), menuText(entry.title));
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

namespace {

// An item's menu from its entries asked afresh. Building a large store's
// entries peaks well above what the filled menu keeps: the freed pages go
// back to the system rather than stay with the idle process.
void fillAfresh(QMenu& menu, const StatusBar::Item& item) {
    QtStatusBar::fill(menu, item.menu());
    releaseFreedMemory();
}

}  // namespace

StatusBar::ItemID QtStatusBar::addItem(Item item) {
    auto live = std::make_unique<Live>();
    live->item = std::move(item);
    live->icon = std::make_unique<QSystemTrayIcon>(isBolt(live->item) ? boltFor(false)
                                                                      : itemIcon(live->item));
    // A tooltip is plain text for the tray hosts that read markup.
    live->icon->setToolTip(QString::fromStdString(live->item.tooltip).toHtmlEscaped());
    Live* raw = live.get();
    if (raw->item.menu) {
        raw->menu = std::make_unique<QMenu>();
        QObject::connect(raw->menu.get(), &QMenu::aboutToShow,
                         [raw] { fillAfresh(*raw->menu, raw->item); });
        fillAfresh(*raw->menu, raw->item);
        raw->icon->setContextMenu(raw->menu.get());
    }
    QObject::connect(raw->icon.get(), &QSystemTrayIcon::activated,
                     [this, id = nextID_](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) open(id);
                     });
    raw->icon->show();
    if (isBolt(raw->item)) {
        // An XEmbed tray shows the bolt's pixels as drawn: light on a dark
        // panel, dark on a light one. A StatusNotifier host tells no place,
        // so it keeps the symbolic icon.
        QObject::connect(&raw->panelWatch, &QTimer::timeout, [raw] {
            const auto dark = panelIsDark(raw->icon->geometry());
            if (dark && *dark != raw->onDarkPanel) {
                raw->onDarkPanel = *dark;
                raw->icon->setIcon(boltFor(*dark));
            }
            raw->panelLooked();
        });
        raw->followPanel();
    }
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
    fillAfresh(*found->second->menu, found->second->item);
}

void QtStatusBar::popUpAtPointer(std::vector<MenuEntry> entries) {
    if (entries.empty()) return;
    popUp_ = std::make_unique<QMenu>();
    fill(*popUp_, entries);
    popUp_->popup(QCursor::pos());
}

}  // namespace qivra::platform
