#pragma once

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "editor/action-editors/FormRules.h"
#include "editor/menus/RecordDetailViewModel.h"
#include "editor/menus/RecordReferences.h"
#include "editor/menus/RecordSheets.h"
#include "editor/menus/ShownRecord.h"
#include "editor/shell/EngineBridge.h"
#include "platform/panels/FilePanels.h"

namespace qivra::editor {

// The editor of one status-bar menu: its name and image, its entries,
// contexts and launchers (each a list with a selected position that every
// operation checks first), its display options, the catalogue that adds
// entries, and one sheet at a time (a command's editor, or the hotkey
// launcher sheet). The menu is found by identifier on every read and write;
// references whose record is gone show marked. One observer compares the
// whole menu after each store change and tells the engine once per change
// (never for the first value, nor for edits outside the menu); no operation
// tells it itself. The selections and the sheet carry over when another
// menu is shown. Main thread only.
class MenuDetailViewModel final : public RecordDetailViewModel {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool isMainMenu READ isMainMenu NOTIFY changed)
    // The header: the image as a data URL when it decodes, else the symbol.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QString previewSymbol READ previewSymbol NOTIFY changed)
    // [{active, badgeText, badgeSymbol, badgeColor, title, titleColor,
    // italic, help, isCommand, selected}]; colours are "accent", "orange",
    // "blue", "green", "red", "secondary" or "primary". A QVariant, so that
    // QML gets a copy: a list property's value in QML reads the property
    // again on each use, and each row's read would build every row again.
    Q_PROPERTY(QVariant items READ items NOTIFY changed)
    Q_PROPERTY(int selectedItem READ selectedItem NOTIFY changed)
    Q_PROPERTY(bool removeItemEnabled READ removeItemEnabled NOTIFY changed)
    Q_PROPERTY(bool moveUpEnabled READ moveUpEnabled NOTIFY changed)
    Q_PROPERTY(bool moveDownEnabled READ moveDownEnabled NOTIFY changed)
    // Display options.
    Q_PROPERTY(bool inBar READ inBar WRITE setInBar NOTIFY changed)
    Q_PROPERTY(bool imageInBar READ imageInBar WRITE setImageInBar NOTIFY changed)
    Q_PROPERTY(bool nameInBar READ nameInBar WRITE setNameInBar NOTIFY changed)
    Q_PROPERTY(bool showImage READ showImage WRITE setShowImage NOTIFY changed)
    Q_PROPERTY(bool showCombo READ showCombo WRITE setShowCombo NOTIFY changed)
    Q_PROPERTY(QString barSymbolSelection READ barSymbolSelection WRITE setBarSymbolSelection NOTIFY
                   changed)
    // The picker's index in barSymbolOptions; -1 for a name no entry has.
    Q_PROPERTY(int barSymbolIndex READ barSymbolIndex NOTIFY changed)
    Q_PROPERTY(QVariantList barSymbolOptions READ barSymbolOptions CONSTANT)
    Q_PROPERTY(bool iconPickerShown READ iconPickerShown NOTIFY changed)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::EventLoop& loop;
        AlertModel& alerts;
        platform::RecorderKeys& recorderKeys;
        KeyCodeMap keys;
        platform::FilePanels& filePanels;
        // Where a sheet grows from.
        std::function<QPointF()> pointerPosition;
        // Tells the engine the menus changed.
        std::function<void()> menusEdited;
        // What the command sheet's forms read.
        FormSeams forms = {};
    };

    explicit MenuDetailViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~MenuDetailViewModel() override;

    // The menu shown; none clears the view. The view state stays.
    void show(std::optional<EntityID> menuID);
    std::optional<EntityID> menuID() const { return shown_.id(); }

    bool exists() const { return shown_.current() != nullptr; }
    QString name() const;
    void setName(const QString& name);
    bool isMainMenu() const;
    bool hasImage() const;
    QString imageUrl() const;
    QString previewSymbol() const;
    QVariantList items() const;
    int selectedItem() const { return selectedItem_.value_or(-1); }
    bool removeItemEnabled() const { return selectedItem_.has_value(); }
    bool moveUpEnabled() const { return selectedItem_ && *selectedItem_ > 0; }
    bool moveDownEnabled() const;
    bool inBar() const;
    void setInBar(bool on);
    bool imageInBar() const;
    void setImageInBar(bool on);
    bool nameInBar() const;
    void setNameInBar(bool on);
    bool showImage() const;
    void setShowImage(bool on);
    bool showCombo() const;
    void setShowCombo(bool on);
    QString barSymbolSelection() const;
    void setBarSymbolSelection(const QString& name);
    int barSymbolIndex() const;
    QVariantList barSymbolOptions() const;
    bool iconPickerShown() const;

    // Image.
    Q_INVOKABLE void chooseImage();
    Q_INVOKABLE void removeImage();
    // Entries.
    Q_INVOKABLE void selectItem(int index);
    Q_INVOKABLE void toggleItemActive(int index);
    Q_INVOKABLE void moveItem(int index, int by);
    Q_INVOKABLE void deleteItem(int index);
    Q_INVOKABLE void removeSelectedItem();
    Q_INVOKABLE void moveSelectedItem(int by);
    // "Edit…" first for a command entry, then dividers as "-".
    Q_INVOKABLE QStringList itemMenu(int index) const;
    Q_INVOKABLE void runItemMenu(int index, const QString& entry);
    Q_INVOKABLE void editItemCommand(int index);
    // The add-item menu, built when it opens: [{kind, title, ...}] with the
    // built-in entries, "Add Separator", the shortcuts, the other menus and
    // the catalogue's categories (see CommandCatalogue::menuModel).
    Q_INVOKABLE QVariantList addItemMenu() const;
    Q_INVOKABLE void addBuiltInItem(int index);
    Q_INVOKABLE void addSeparatorItem();
    Q_INVOKABLE void addShortcutItem(qint64 id);
    Q_INVOKABLE void addSubmenuItem(qint64 id);
    Q_INVOKABLE void addCommandItem(int key);
    // Contexts.
    Q_INVOKABLE void addMenuContext(qint64 id);

private:
    const QVMenu* current() const { return shown_.current(); }
    // Runs `edit` on the shown menu when it exists.
    void editMenu(const std::function<void(QVMenu&)>& edit) { shown_.edit(edit); }
    void storeChanged();
    void setImage(const std::filesystem::path& file);
    void setFlag(bool QVMenu::*field, bool on);

    Dependencies deps_;
    EngineBridge bridge_;
    ShownRecord<QVMenu> shown_;
    std::optional<int> selectedItem_;
    RecordReferences<QVMenu> references_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
