#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "editor/action-editors/ActionDataModel.h"
#include "platform/time/BackgroundQueue.h"

namespace qivra::editor {

// The command sheet: the command's name, the form of its kind (edited in
// place through `command`), and "Test", which runs the command once on a
// worker and shows what it answered. "OK" commits the engine's pending
// edits and closes; "Cancel" only closes (edits made stay), after calling
// the onCancel hook (a command just added takes itself back there); the sheet
// commits again whenever it disappears. Main thread only.
class ActionEditorSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(ActionDataModel* command READ command CONSTANT)
    Q_PROPERTY(QString testText READ testText NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::MainQueue& queue;
        platform::BackgroundQueue& workers;
        // Commits the engine's pending edits.
        std::function<void()> commit;
        std::function<void()> dismiss;
        // What the command's form reads.
        FormSeams forms = {};
    };

    ActionEditorSheetModel(Dependencies dependencies, EntityID actionID, QObject* parent = nullptr);
    ~ActionEditorSheetModel() override;

    ActionDataModel* command() { return &command_; }
    QString testText() const { return testText_; }
    bool testing() const { return testing_; }

    Q_INVOKABLE void setName(const QString& name);
    Q_INVOKABLE void test();
    Q_INVOKABLE void ok();
    Q_INVOKABLE void cancel();
    // Runs `undo` when Cancel is chosen, before the sheet closes.
    void onCancel(std::function<void()> undo) { cancelled_ = std::move(undo); }
    // The sheet left the screen.
    Q_INVOKABLE void disappeared();

Q_SIGNALS:
    void changed();

private:
    Dependencies deps_;
    ActionDataModel command_;
    QString testText_;
    bool testing_ = false;
    std::function<void()> cancelled_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
