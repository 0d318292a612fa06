#include "editor/shell/ImportPreviewData.h"

#include <QStringList>
#include <QVariantList>

namespace qivra::editor {

namespace {

QVariantList dangerousRows(const ImportPreview& preview) {
    QVariantList dangerous;
    for (const auto& action : preview.dangerousActions)
        dangerous.append(QVariantMap{{"name", QString::fromStdString(action.name)},
                                     {"pluginClass", QString::fromStdString(action.pluginClass)}});
    return dangerous;
}

// Shortcuts from elsewhere run nothing before the user saw them.
void noteSwitchedOff(QVariantMap& data, const ImportPreview& preview, const QString& note,
                     bool offersTurningOn) {
    if (preview.shortcuts == 0) return;
    data.insert("note", note);
    data.insert("offersTurningOn", offersTurningOn);
}

}  // namespace

QVariantMap importPreviewData(const ImportPreview& preview, std::size_t fileCount,
                              const std::vector<std::string>& notImportable,
                              const ImportOverlap& overlap,
                              const std::function<std::string(const HotkeyTrigger&)>& hotkeyText) {
    const QString summary = QString::fromStdString(preview.summary());
    const QString contents =
        fileCount == 1 ? "This file contains " + summary + "."
                       : "These " + QString::number(fileCount) + " files contain " + summary + ".";
    QStringList refused;
    for (const auto& line : notImportable)
        refused.append(QString::fromStdString(line));
    QVariantMap data{{"contents", contents},
                     {"dangerousActions", dangerousRows(preview)},
                     {"notImportable", refused}};
    noteSwitchedOff(data, preview, QStringLiteral("The imported shortcuts are added switched off."),
                    true);
    QStringList alreadyHere;
    for (const auto& duplicate : overlap.duplicates)
        alreadyHere.append(QString::fromStdString(duplicate.name));
    data.insert("alreadyHere", alreadyHere);
    QStringList clashes;
    const auto quoted = [](const std::string& name) {
        return QString::fromUtf8("\u201c") + QString::fromStdString(name) +
               QString::fromUtf8("\u201d");
    };
    for (const auto& clash : overlap.hotkeyClashes)
        clashes.append(quoted(clash.incoming) + " uses " +
                       QString::fromStdString(hotkeyText ? hotkeyText(clash.hotkey) : "") +
                       ", as " + quoted(clash.existing) + " does.");
    data.insert("hotkeyClashes", clashes);
    return data;
}

QVariantMap skillPreviewData(const ImportPreview& preview, const std::string& name,
                             bool fromCatalogue) {
    QVariantMap data{{"title", QStringLiteral("Install Skill")},
                     {"confirmText", QStringLiteral("Install")},
                     {"contents", QString::fromUtf8("\u201c") + QString::fromStdString(name) +
                                      QString::fromUtf8("\u201d contains ") +
                                      QString::fromStdString(preview.summary()) + "."},
                     {"dangerousActions", dangerousRows(preview)},
                     {"notImportable", QStringList()}};
    noteSwitchedOff(data, preview, QStringLiteral("Its shortcuts are added switched off."),
                    !fromCatalogue);
    return data;
}

}  // namespace qivra::editor
