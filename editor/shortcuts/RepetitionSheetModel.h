#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "engine/QVEngine.h"

namespace qivra::editor {

// The labels of the reactions to a command's success or failure, in the
// order every choice list shows them (the value is the row).
const QStringList& resultActionLabels();

// The repetition sheet of one command of a shortcut: how often it runs
// (a count, or until stopped), the pause after each run, what follows a
// success and a failure, and the delay shown with them. Edits stay in the
// sheet until "Save", which writes the command's reference. Main thread only.
class RepetitionSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool untilStopped MEMBER untilStopped_ NOTIFY changed)
    Q_PROPERTY(int count MEMBER count_ NOTIFY changed)
    Q_PROPERTY(double pause MEMBER pause_ NOTIFY changed)
    Q_PROPERTY(int onSuccess MEMBER onSuccess_ NOTIFY changed)
    Q_PROPERTY(int onFailure MEMBER onFailure_ NOTIFY changed)
    Q_PROPERTY(double delay MEMBER delay_ NOTIFY changed)
    Q_PROPERTY(QStringList resultChoices READ resultChoices CONSTANT)

public:
    RepetitionSheetModel(std::shared_ptr<QVEngine> engine, EntityID shortcutID, int index,
                         std::function<void()> dismiss, QObject* parent = nullptr);

    QStringList resultChoices() const { return resultActionLabels(); }

    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<QVEngine> engine_;
    EntityID shortcutID_;
    int index_;
    std::function<void()> dismiss_;
    bool untilStopped_ = false;
    int count_ = 1;
    double pause_ = 0;
    int onSuccess_ = 0;
    int onFailure_ = 3;
    double delay_ = 0;
};

}  // namespace qivra::editor
