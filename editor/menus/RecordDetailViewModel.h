#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "editor/menus/RecordReferences.h"
#include "editor/menus/RecordSheets.h"

namespace qivra::editor {

// What the menu and palette editors share: the rows of the shown record's
// contexts and launchers and what selects, flips, removes and adds them,
// the launcher menu, and the one sheet at a time. The derived editor hands
// over its record's lists (`setReferences`) when it is made. Main thread
// only.
class RecordDetailViewModel : public QObject {
    Q_OBJECT
    // [{active, title, unknown, selected}] and, for launchers, symbol too.
    Q_PROPERTY(QVariantList contexts READ contexts NOTIFY changed)
    Q_PROPERTY(QVariantList launchers READ launchers NOTIFY changed)
    Q_PROPERTY(bool removeContextEnabled READ removeContextEnabled NOTIFY changed)
    Q_PROPERTY(bool removeLauncherEnabled READ removeLauncherEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList launcherMenu READ launcherMenu CONSTANT)
    // The sheet: item {kind: "edit" | "config-hotkey", key: "edit-7" | ...}.
    Q_PROPERTY(SheetPresentation* sheet READ sheet CONSTANT)
    Q_PROPERTY(QString sheetKey READ sheetKey NOTIFY sheetsChanged)
    // While "edit-N" shows a command that is gone: "Action not found.".
    Q_PROPERTY(bool commandMissing READ commandMissing NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* commandSheet READ commandSheet NOTIFY sheetsChanged)
    Q_PROPERTY(QObject* hotkeySheet READ hotkeySheet NOTIFY sheetsChanged)

public:
    RecordDetailViewModel(RecordSheets::Dependencies sheets, QObject* parent);

    QVariantList contexts() const;
    QVariantList launchers() const;
    bool removeContextEnabled() const { return references_->selectedContext().has_value(); }
    bool removeLauncherEnabled() const { return references_->selectedLauncher().has_value(); }
    static QVariantList launcherMenu();
    SheetPresentation* sheet() { return sheets_.sheet(); }
    QString sheetKey() const { return sheets_.key(); }
    bool commandMissing() const { return sheets_.commandMissing(); }
    QObject* commandSheet() const { return sheets_.commandSheet(); }
    QObject* hotkeySheet() const { return sheets_.hotkeySheet(); }
    HotkeyLauncherSheetModel* hotkeySheetModel() const { return sheets_.hotkeySheet(); }
    ActionEditorSheetModel* commandSheetModel() const { return sheets_.commandSheet(); }

    Q_INVOKABLE void closeSheet() { sheets_.close(); }
    // Contexts.
    Q_INVOKABLE QVariantList contextPickerEntries() const;
    Q_INVOKABLE void selectContext(int index);
    Q_INVOKABLE void toggleContextActive(int index);
    Q_INVOKABLE void removeSelectedContext();
    // Launchers: -1 is "Keyboard Hotkey…", else a fixed trigger's key.
    Q_INVOKABLE void addLauncherEntry(int key);
    Q_INVOKABLE void selectLauncher(int index);
    Q_INVOKABLE void toggleLauncherActive(int index);
    Q_INVOKABLE void removeSelectedLauncher();

Q_SIGNALS:
    void changed();
    void sheetsChanged();
    // The name field should take the focus.
    void focusNameRequested();

protected:
    // The shown record's lists, kept by the derived editor for its life.
    void setReferences(ReferenceLists& references) { references_ = &references; }
    ReferenceLists& references() const { return *references_; }
    const DataStore& store() const { return *sheetDeps_.engine->dataStore; }
    // Runs `edit` on the store; a full counter shows its message instead.
    bool editStore(const std::function<void(DataStore&)>& edit);

    RecordSheets sheets_;

private:
    RecordSheets::Dependencies sheetDeps_;
    ReferenceLists* references_ = nullptr;
};

}  // namespace qivra::editor
