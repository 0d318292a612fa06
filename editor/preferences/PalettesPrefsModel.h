#pragma once

#include <QString>
#include <QStringList>

#include "editor/preferences/PrefsPaneModel.h"

namespace qivra::editor {

// The Palettes pane: what a new palette copies (display, place, buttons)
// and the delay before palettes deactivate. Sliders write whole numbers
// through setInteger; number fields read the user's locale and write
// nothing for text that is no number. Main thread only.
class PalettesPrefsModel final : public PrefsPaneModel {
    Q_OBJECT
    Q_PROPERTY(QStringList originLabels READ originLabels CONSTANT)
    Q_PROPERTY(QStringList typeLabels READ typeLabels CONSTANT)
    // The picked option, -1 when the stored value is none of them.
    Q_PROPERTY(int originIndex READ originIndex NOTIFY changed)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY changed)
    Q_PROPERTY(QString transparencyLabel READ transparencyLabel NOTIFY changed)
    Q_PROPERTY(QString imageSizeLabel READ imageSizeLabel NOTIFY changed)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel NOTIFY changed)
    Q_PROPERTY(QString locationX READ locationX NOTIFY changed)
    Q_PROPERTY(QString locationY READ locationY NOTIFY changed)
    Q_PROPERTY(QString delayText READ delayText NOTIFY changed)

public:
    explicit PalettesPrefsModel(PreferencesBinding prefs, QObject* parent = nullptr);

    QStringList originLabels() const;
    QStringList typeLabels() const;
    int originIndex() const;
    int typeIndex() const;
    QString transparencyLabel() const;
    QString imageSizeLabel() const;
    QString fontSizeLabel() const;
    QString locationX() const;
    QString locationY() const;
    QString delayText() const;

    Q_INVOKABLE void chooseOrigin(int index);
    Q_INVOKABLE void chooseType(int index);
    // Stores "x,y" with the other coordinate as it reads now (32 when none).
    Q_INVOKABLE void commitLocationX(const QString& text);
    Q_INVOKABLE void commitLocationY(const QString& text);
    Q_INVOKABLE void commitDelay(const QString& text);

private:
    void commitLocation(const QString& text, bool isX);
};

}  // namespace qivra::editor
