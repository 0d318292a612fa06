#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

#include "editor/speech/SpeechTypes.h"

namespace qivra::editor {

// The voice picker: the installed voices by country, English countries
// with both kinds split into "New Voices" and "Old Voices", and the
// button's text. `menus` is a list of {country, sections: [{title,
// voices: [{name, title, checked}]}]}: one untitled section, or the two
// titled ones of a split. A selection no voice has (an uninstalled voice)
// shows as its raw text and checks nothing. Main thread only.
class VoiceMenuModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QVariantList menus READ menus NOTIFY changed)
    Q_PROPERTY(QString selection READ selection NOTIFY changed)

public:
    explicit VoiceMenuModel(QObject* parent = nullptr) : QObject(parent) {}

    void setVoices(std::vector<SystemVoice> voices);
    void setSelection(const QString& name);

    QString label() const;
    QVariantList menus() const { return menus_; }
    QString selection() const { return selection_; }
    // A voice's item: the selection becomes its name, announced by `picked`.
    Q_INVOKABLE void pick(const QString& name);

Q_SIGNALS:
    void changed();
    void picked(const QString& name);

private:
    void rebuild();

    std::vector<SystemVoice> voices_;
    QString selection_;
    QVariantList menus_;
};

}  // namespace qivra::editor
