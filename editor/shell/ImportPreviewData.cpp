#include "editor/shell/ImportPreviewData.h"

#include <QStringList>
#include <QVariantList>

namespace qivra::editor {

QVariantMap importPreviewData(const ImportPreview& preview, std::size_t fileCount,
                              const std::vector<std::string>& notImportable) {
    const QString summary = QString::fromStdString(preview.summary());
    const QString contents =
        fileCount == 1 ? "This file contains " + summary + "."
                       : "These " + QString::number(fileCount) + " files contain " + summary + ".";
    QVariantList dangerous;
    for (const auto& action : preview.dangerousActions)
        dangerous.append(QVariantMap{{"name", QString::fromStdString(action.name)},
                                     {"pluginClass", QString::fromStdString(action.pluginClass)}});
    QStringList refused;
    for (const auto& line : notImportable)
        refused.append(QString::fromStdString(line));
    return {{"contents", contents}, {"dangerousActions", dangerous}, {"notImportable", refused}};
}

}  // namespace qivra::editor
