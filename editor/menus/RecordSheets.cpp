#include "editor/menus/RecordSheets.h"

#include <QVariantMap>

namespace qivra::editor {

RecordSheets::RecordSheets(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    connect(&sheet_, &SheetPresentation::changed, this, &RecordSheets::sheetChanged);
}

RecordSheets::~RecordSheets() = default;

void RecordSheets::present(const QString& kind, const QString& key) {
    sheet_.present(QVariantMap{{"kind", kind}, {"key", key}}, deps_.pointerPosition(),
                   deps_.engine->dataStore->preferences->dontAnimateWindow);
    Q_EMIT changed();
}

void RecordSheets::editCommand(EntityID actionID) {
    editedAction_ = actionID;
    commandSheet_.reset();
    if (deps_.engine->dataStore->action(actionID))
        commandSheet_ = std::make_unique<ActionEditorSheetModel>(
            ActionEditorSheetModel::Dependencies{deps_.engine, deps_.loop, deps_.loop,
                                                 [engine = std::weak_ptr<QVEngine>(deps_.engine)] {
                                                     if (auto live = engine.lock())
                                                         live->commitPendingEditsAndPersist();
                                                 },
                                                 [this] { sheet_.dismiss(); }, deps_.forms},
            actionID);
    present("edit", "edit-" + QString::number(actionID.rawValue));
}

void RecordSheets::addHotkey(std::function<void(DataStore&, EntityID)> attach) {
    hotkeySheet_ =
        std::make_unique<HotkeyLauncherSheetModel>(HotkeyLauncherSheetModel::Dependencies{
            deps_.engine, deps_.recorderKeys, deps_.alerts, deps_.keys, std::move(attach),
            [this] { sheet_.dismiss(); }});
    present("config-hotkey", "config-hotkey");
}

QString RecordSheets::key() const {
    return sheet_.open() ? sheet_.item().toMap().value("key").toString() : QString();
}

bool RecordSheets::commandMissing() const {
    return sheet_.open() && sheet_.item().toMap().value("kind") == "edit" && editedAction_ &&
           !deps_.engine->dataStore->action(*editedAction_);
}

void RecordSheets::sheetChanged() {
    const bool closed = wasOpen_ && !sheet_.open();
    wasOpen_ = sheet_.open();
    if (!closed) return;
    if (commandSheet_) commandSheet_->disappeared();
    if (hotkeySheet_) hotkeySheet_->recorder()->disappeared();
    for (QObject* model :
         std::initializer_list<QObject*>{commandSheet_.release(), hotkeySheet_.release()})
        if (model) {
            model->setParent(this);
            model->deleteLater();
        }
    editedAction_.reset();
    Q_EMIT changed();
}

}  // namespace qivra::editor
