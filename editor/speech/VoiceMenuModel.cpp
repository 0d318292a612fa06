#include "editor/speech/VoiceMenuModel.h"

#include <QVariantMap>

namespace qivra::editor {

void VoiceMenuModel::setVoices(std::vector<SystemVoice> voices) {
    if (voices == voices_) return;
    voices_ = std::move(voices);
    rebuild();
}

void VoiceMenuModel::setSelection(const QString& name) {
    if (name == selection_) return;
    selection_ = name;
    rebuild();
}

void VoiceMenuModel::pick(const QString& name) {
    setSelection(name);
    Q_EMIT picked(name);
}

QString VoiceMenuModel::label() const {
    const std::string selected = selection_.toStdString();
    for (const auto& voice : voices_)
        if (voice.name == selected) return QString::fromStdString(voice.displayName());
    return selection_;
}

void VoiceMenuModel::rebuild() {
    const std::string selected = selection_.toStdString();
    const auto items = [&](const std::vector<SystemVoice>& voices, QVariantList& into) {
        for (const auto& voice : voices)
            into.push_back(QVariantMap{{"name", QString::fromStdString(voice.name)},
                                       {"title", QString::fromStdString(voice.displayName())},
                                       {"checked", voice.name == selected}});
    };
    const auto section = [&](const QString& title, const std::vector<SystemVoice>& voices) {
        QVariantList list;
        items(voices, list);
        return QVariantMap{{"title", title}, {"voices", list}};
    };
    menus_.clear();
    for (const auto& menu : SystemVoice::countryMenus(voices_)) {
        QVariantList sections;
        if (menu.splitOldAndNew()) {
            sections.push_back(section(tr("New Voices"), menu.modern));
            sections.push_back(section(tr("Old Voices"), menu.old));
        } else {
            auto all = menu.modern;
            all.insert(all.end(), menu.old.begin(), menu.old.end());
            sections.push_back(section({}, all));
        }
        menus_.push_back(
            QVariantMap{{"country", QString::fromStdString(menu.country)}, {"sections", sections}});
    }
    Q_EMIT changed();
}

}  // namespace qivra::editor
