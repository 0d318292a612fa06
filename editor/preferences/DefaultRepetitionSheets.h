#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "editor/preferences/PrefsPaneModel.h"
#include "models/preferences/Preferences.h"
#include "platform/settings/UserDefaults.h"

namespace qivra::editor {

// The repetition rows both defaults sheets show: repeat a number of times
// (repeatMode 1) or until stopped (2), and the pause between runs. Each
// sheet loads them from the preferences when it opens and writes them on
// "OK" only; "Cancel" writes nothing. Fields read the user's locale; text
// that is no number leaves the value. Main thread only.
class RepetitionRowsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int repeatMode READ repeatMode WRITE setRepeatMode NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString pauseText READ pauseText NOTIFY changed)

public:
    int repeatMode() const { return repeatMode_; }
    void setRepeatMode(int mode);
    QString countText() const;
    QString pauseText() const;
    Q_INVOKABLE void commitCount(const QString& text);
    Q_INVOKABLE void commitPause(const QString& text);

    // Writes the sheet's fields, then closes it.
    Q_INVOKABLE void ok();
    // Closes the sheet and writes nothing.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

protected:
    RepetitionRowsModel(PreferencesBinding prefs, std::function<void()> dismiss, QObject* parent);
    virtual void save() = 0;

    PreferencesBinding prefs_;
    int repeatMode_ = 1;
    std::int64_t repeatCount_ = 1;
    double pause_ = 0.0;

private:
    std::function<void()> dismiss_;
};

// How a new shortcut repeats: defaultShortcutUntilStopped,
// defaultShortcutRepeatCount (kept while until stopped is chosen) and
// defaultShortcutPause.
class ShortcutDefaultRepetitionSheetModel final : public RepetitionRowsModel {
    Q_OBJECT

public:
    // Loads the rows from the preferences.
    ShortcutDefaultRepetitionSheetModel(PreferencesBinding prefs, std::function<void()> dismiss,
                                        QObject* parent = nullptr);

private:
    void save() override;
};

// How a command added to a shortcut repeats and what follows its success
// and failure. "OK" writes all five fields and marks the one-time change
// of the default failure action done ("qvShortcutResultCodes").
class CommandDefaultParametersSheetModel final : public RepetitionRowsModel {
    Q_OBJECT
    Q_PROPERTY(QStringList resultChoices READ resultChoices CONSTANT)
    Q_PROPERTY(int onSuccess MEMBER onSuccess_ NOTIFY changed)
    Q_PROPERTY(int onFailure MEMBER onFailure_ NOTIFY changed)
    Q_PROPERTY(QString maxDelayText READ maxDelayText NOTIFY changed)

public:
    CommandDefaultParametersSheetModel(PreferencesBinding prefs, platform::UserDefaults& defaults,
                                       std::function<void()> dismiss, QObject* parent = nullptr);

    QStringList resultChoices() const;
    QString maxDelayText() const;
    Q_INVOKABLE void commitMaxDelay(const QString& text);

private:
    void save() override;

    platform::UserDefaults& defaults_;
    int onSuccess_ = 0;
    int onFailure_ = 6;
    double maxDelay_ = 999.0;
};

}  // namespace qivra::editor
