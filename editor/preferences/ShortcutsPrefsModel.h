#pragma once

#include <QString>
#include <memory>
#include <string>

#include "editor/preferences/DefaultRepetitionSheets.h"
#include "editor/preferences/PrefsPaneModel.h"

namespace qivra::editor {

// The summaries of what new shortcuts and commands begin with. Numbers are
// plain decimals with a point, whatever the locale.
std::string shortcutDefaultsSummary(const Preferences& prefs);
std::string commandRepetitionSummary(const Preferences& prefs);
std::string commandResultSummary(const Preferences& prefs);

// The Shortcuts pane: the three summaries, the two sheets that change
// them (each made when it opens and dropped when it closes), and whether
// duplicating a shortcut copies its commands. Main thread only.
class ShortcutsPrefsModel final : public PrefsPaneModel {
    Q_OBJECT
    Q_PROPERTY(QString shortcutSummary READ shortcutSummary NOTIFY changed)
    Q_PROPERTY(QString commandRepetition READ commandRepetition NOTIFY changed)
    Q_PROPERTY(QString commandResult READ commandResult NOTIFY changed)
    // The open sheet's model, else null.
    Q_PROPERTY(QObject* repetitionSheet READ repetitionSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* commandSheet READ commandSheet NOTIFY sheetsChanged)

public:
    ShortcutsPrefsModel(PreferencesBinding prefs, platform::UserDefaults& defaults,
                        QObject* parent = nullptr);
    ~ShortcutsPrefsModel() override;

    QString shortcutSummary() const;
    QString commandRepetition() const;
    QString commandResult() const;
    QObject* repetitionSheet() const { return repetitionSheet_.get(); }
    QObject* commandSheet() const { return commandSheet_.get(); }
    ShortcutDefaultRepetitionSheetModel* openedRepetitionSheet() const {
        return repetitionSheet_.get();
    }
    CommandDefaultParametersSheetModel* openedCommandSheet() const { return commandSheet_.get(); }

    Q_INVOKABLE void openShortcutDefaults();
    Q_INVOKABLE void openCommandDefaults();

Q_SIGNALS:
    void sheetsChanged();

private:
    template <class Sheet>
    void close(std::unique_ptr<Sheet>& sheet);

    PreferencesBinding binding_;
    platform::UserDefaults& defaults_;
    std::unique_ptr<ShortcutDefaultRepetitionSheetModel> repetitionSheet_;
    std::unique_ptr<CommandDefaultParametersSheetModel> commandSheet_;
};

}  // namespace qivra::editor
