#include "editor/menus/RecordDetailViewModel.h"

#include "editor/menus/MenuLauncherEntries.h"
#include "editor/shell/StoreEditing.h"

namespace qivra::editor {

RecordDetailViewModel::RecordDetailViewModel(RecordSheets::Dependencies sheets, QObject* parent)
    : QObject(parent), sheets_(sheets), sheetDeps_(std::move(sheets)) {
    connect(&sheets_, &RecordSheets::changed, this, &RecordDetailViewModel::sheetsChanged);
}

bool RecordDetailViewModel::editStore(const std::function<void(DataStore&)>& edit) {
    return editHandingOutIdentifiers(*sheetDeps_.engine, sheetDeps_.alerts, edit);
}

QVariantList RecordDetailViewModel::contexts() const {
    return references_->contextRows(store());
}

QVariantList RecordDetailViewModel::launchers() const {
    return references_->launcherRows(store(), sheetDeps_.keys);
}

QVariantList RecordDetailViewModel::launcherMenu() {
    return MenuLauncherEntries::menuModel();
}

QVariantList RecordDetailViewModel::contextPickerEntries() const {
    return references_->contextPickerEntries();
}

void RecordDetailViewModel::selectContext(int index) {
    if (references_->selectContext(index)) Q_EMIT changed();
}

void RecordDetailViewModel::toggleContextActive(int index) {
    references_->toggleContextActive(index);
}

void RecordDetailViewModel::removeSelectedContext() {
    references_->removeSelectedContext();
}

void RecordDetailViewModel::addLauncherEntry(int key) {
    references_->addLauncherEntry(key);
}

void RecordDetailViewModel::selectLauncher(int index) {
    if (references_->selectLauncher(index)) Q_EMIT changed();
}

void RecordDetailViewModel::toggleLauncherActive(int index) {
    references_->toggleLauncherActive(index);
}

void RecordDetailViewModel::removeSelectedLauncher() {
    references_->removeSelectedLauncher();
}

}  // namespace qivra::editor
