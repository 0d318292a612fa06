#include "platform/qt/QtPopupMenuPresenter.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <map>
#include <memory>

#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

namespace {

using Actions = std::map<QAction*, std::function<void()>>;

void fill(QMenu& menu, const std::vector<PopupMenuItem>& items,
          const std::shared_ptr<Actions>& actions) {
    for (const auto& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = QString::fromStdString(item.title).replace("&", "&&");
        if (item.submenu) {
            QMenu* sub = menu.addMenu(applicationIcon(item.icon), title);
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
        QAction* action = menu.addAction(applicationIcon(item.icon), title);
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
