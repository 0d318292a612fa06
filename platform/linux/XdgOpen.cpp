#include "platform/linux/XdgOpen.h"

#include <QProcess>
#include <QString>

namespace qivra::platform {

bool openWithXdgOpen(const std::string& url) {
    if (url.empty() || url.front() == '-') return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(url)});
}

}  // namespace qivra::platform
