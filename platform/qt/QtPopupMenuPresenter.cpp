#include "platform/qt/QtPopupMenuPresenter.h"

#include <QCursor>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <map>
#include <memory>

namespace qivra::platform {

namespace {

using Actions = std::map<QAction*, std::function<void()>>;

QIcon iconFor(const std::string& name) {
    const QString text = QString::fromStdString(name);
    if (text.isEmpty()) return {};
    if (text.startsWith('/') && QFileInfo::exists(text)) return QIcon(text);
    return QIcon::fromTheme(text);
}

void fill(QMenu& menu, const std::vector<PopupMenuItem>& items,
          const std::shared_ptr<Actions>& actions) {
    for (const auto& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = QString::fromStdString(item.title).replace("&", "&&");
        if (item.submenu) {
            QMenu* sub = menu.addMenu(iconFor(item.icon), title);
            sub->setEnabled(item.enabled);
            auto filled = std::make_shared<bool>(false);
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [sub, filled, actions, make = item.submenu] {
                                 if (*filled) return;
                                 *filled = true;
                                 fill(*sub, make(), actions);
                             });
            continue;
        }
        QAction* action = menu.addAction(iconFor(item.icon), title);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setIconVisibleInMenu(true);
        if (item.action) (*actions)[action] = item.action;
    }
}

}  // namespace

void QtPopupMenuPresenter::show(const std::vector<PopupMenuItem>& items) {
    QMenu menu;
    auto actions = std::make_shared<Actions>();
    fill(menu, items, actions);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return;
    if (const auto found = actions->find(chosen); found != actions->end()) found->second();
}

}  // namespace qivra::platform
