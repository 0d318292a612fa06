#include "app/ManualWindow.h"

#include <QFileInfo>
#include <QUrl>

namespace qivra::app {

void ManualWindow::show(const std::string& address) {
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setWindowTitle(title);
        browser_->setAccessibleName(title);
        browser_->setOpenExternalLinks(true);
        browser_->resize(820, 680);
    }
    const QUrl url(QString::fromStdString(address));
    if (QFileInfo::exists(url.toLocalFile())) {
        browser_->setSource(url);
    } else {
        browser_->setHtml("<h2>The manual is not installed</h2><p>Qivra Pro looked for it at " +
                          url.toLocalFile().toHtmlEscaped() +
                          ". Install Qivra Pro again to bring it back.</p>");
    }
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

}  // namespace qivra::app
