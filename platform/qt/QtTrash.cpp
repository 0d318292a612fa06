#include "platform/qt/QtTrash.h"

#include <QFile>
#include <QString>

namespace qivra::platform {

SeamStatus QtTrash::status() const {
    return {true, true, {}};
}

std::optional<std::string> QtTrash::moveToTrash(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.moveToTrash()) return std::nullopt;
    const QString reason = file.errorString();
    return reason.isEmpty() ? "The item could not be moved to the trash." : reason.toStdString();
}

}  // namespace qivra::platform
