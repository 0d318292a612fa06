#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "editor/menus/RecordDetailViewModel.h"
#include "editor/menus/RecordReferences.h"
#include "editor/menus/RecordSheets.h"
#include "editor/menus/ShownRecord.h"
#include "editor/shell/EngineBridge.h"
#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The editor of one floating palette: its name; its buttons, contexts and
// launchers (each a list with a selected position that every operation
// checks first); how it looks and where it stands; the catalogue and
// launcher menus that add to it; and one sheet at a time (a command's
// editor, or the hotkey launcher sheet). The palette is found by identifier
// on every read and write. One observer compares the whole palette after
// each store change and tells the engine once per change (never for the
// first value, nor for a command's edit); no operation tells it itself.
// Showing another palette resets the selections and reloads the location
// fields. Main thread only.
class PaletteDetailViewModel final : public RecordDetailViewModel {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // [{active, badgeText, badgeColor, title, titleColor, appIcon, isCommand,
    // selected}]; colours "accent", "orange", "red" or "primary"; appIcon is
    // an icon name or empty. A QVariant, so that QML gets a copy: a list
    // property's value in QML reads the property again on each use, and
    // each row's read would build every row again.
    Q_PROPERTY(QVariant items READ items NOTIFY changed)
    Q_PROPERTY(bool removeItemEnabled READ removeItemEnabled NOTIFY changed)
    // Display.
    Q_PROPERTY(bool showOnActivate READ showOnActivate WRITE setShowOnActivate NOTIFY changed)
    Q_PROPERTY(bool titleOutside READ titleOutside WRITE setTitleOutside NOTIFY changed)
    Q_PROPERTY(double outsideTransparency READ outsideTransparency WRITE setOutsideTransparency
                   NOTIFY changed)
    Q_PROPERTY(QString transparencyText READ transparencyText NOTIFY changed)
    Q_PROPERTY(double itemsInWidth READ itemsInWidth WRITE setItemsInWidth NOTIFY changed)
    Q_PROPERTY(QString itemsInWidthText READ itemsInWidthText NOTIFY changed)
    Q_PROPERTY(double itemsImageSize READ itemsImageSize WRITE setItemsImageSize NOTIFY changed)
    Q_PROPERTY(QString imageSizeText READ imageSizeText NOTIFY changed)
    Q_PROPERTY(double itemsFontSize READ itemsFontSize WRITE setItemsFontSize NOTIFY changed)
    Q_PROPERTY(QString fontSizeText READ fontSizeText NOTIFY changed)
    // Positions in originOptions and itemsTypeOptions.
    Q_PROPERTY(int locationOrigin READ locationOrigin WRITE setLocationOrigin NOTIFY changed)
    Q_PROPERTY(QStringList originOptions READ originOptions CONSTANT)
    Q_PROPERTY(int itemsType READ itemsType WRITE setItemsType NOTIFY changed)
    Q_PROPERTY(QStringList itemsTypeOptions READ itemsTypeOptions CONSTANT)
    // The location fields, in the user's number format; text that is not
    // an integer there changes nothing.
    Q_PROPERTY(QString locXText READ locXText WRITE setLocXText NOTIFY changed)
    Q_PROPERTY(QString locYText READ locYText WRITE setLocYText NOTIFY changed)
    // The screen-location picker is up.
    Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY pickerChanged)
    // While it is up: what it draws beneath its veil (an image URL), empty
    // where the window system shows what lies below a translucent window.
    Q_PROPERTY(QString pickerBackdrop READ pickerBackdrop NOTIFY pickerChanged)

public:
    struct Dependencies {
        std::shared_ptr<QVEngine> engine;
        platform::EventLoop& loop;
        AlertModel& alerts;
        platform::RecorderKeys& recorderKeys;
        KeyCodeMap keys;
        const platform::Workspace& workspace;
        // Where a sheet grows from.
        std::function<QPointF()> pointerPosition;
        // Tells the engine the palettes changed.
        std::function<void()> palettesEdited;
        FormSeams forms = {};
    };

    explicit PaletteDetailViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PaletteDetailViewModel() override;

    // The palette shown; none clears the view. Another palette than the one
    // shown starts with no selections and its own location in the fields.
    void show(std::optional<EntityID> paletteID);
    std::optional<EntityID> paletteID() const { return shown_.id(); }

    bool exists() const { return shown_.current() != nullptr; }
    QString name() const;
    void setName(const QString& name);
    QVariantList items() const;
    int selectedItem() const { return selectedItem_.value_or(-1); }
    int selectedContext() const { return references_.selectedContext().value_or(-1); }
    int selectedLauncher() const { return references_.selectedLauncher().value_or(-1); }
    bool removeItemEnabled() const { return selectedItem_.has_value(); }

    bool showOnActivate() const;
    void setShowOnActivate(bool on);
    bool titleOutside() const;
    void setTitleOutside(bool on);
    // The sliders read the stored number as it is (also out of range) and
    // write the slider's value without its fraction.
    double outsideTransparency() const;
    void setOutsideTransparency(double value);
    QString transparencyText() const;
    double itemsInWidth() const;
    void setItemsInWidth(double value);
    QString itemsInWidthText() const;
    double itemsImageSize() const;
    void setItemsImageSize(double value);
    QString imageSizeText() const;
    double itemsFontSize() const;
    void setItemsFontSize(double value);
    QString fontSizeText() const;
    int locationOrigin() const;
    void setLocationOrigin(int index);
    static QStringList originOptions();
    int itemsType() const;
    void setItemsType(int index);
    static QStringList itemsTypeOptions();

    int locX() const { return locX_; }
    int locY() const { return locY_; }
    QString locXText() const;
    void setLocXText(const QString& text);
    QString locYText() const;
    void setLocYText(const QString& text);
    // Fills the fields from the stored location when it has two pieces;
    // each is read as the engine reads it, without its fraction, and one
    // that is no number (or beyond an int) is 32. Writes nothing.
    void loadLocation();
    // Stores "x,y" from the fields.
    void commitLocation();
    // The picker: up until a click, Escape, or 30 s without either. With
    // the form seams' overlay, the cross cursor is pushed when it opens and
    // popped once when it closes, and the desktop below the display it
    // covers (the primary one unless told) is taken for a backdrop when the
    // window system does not compose.
    bool pickerShown() const { return pickerTimeout_.has_value(); }
    QString pickerBackdrop() const { return pickerBackdrop_; }
    Q_INVOKABLE void showLocationPicker();
    // The same over the display that holds the desktop point (x, y), the
    // one the picker covers (the editor window's).
    Q_INVOKABLE void showLocationPicker(double x, double y);
    // A click at (x, y) on the desktop (top-left origin, y down) becomes the
    // location from the palette's corner, measured in the visible frame of
    // the display the point is on (the primary one for a point on none),
    // where the engine places palettes; the picker closes.
    // Without a screen nothing is stored.
    Q_INVOKABLE void pickLocation(double x, double y);
    // Closes the picker; the location stays as it was.
    Q_INVOKABLE void closeLocationPicker();

    // Items.
    Q_INVOKABLE void selectItem(int index);
    Q_INVOKABLE void toggleItemActive(int index);
    Q_INVOKABLE void removeSelectedItem();
    // A double-click: a command item opens its editor, a shortcut item is
    // only selected.
    Q_INVOKABLE void activateItem(int index);
    // The add-item menu, built when it opens: "Shortcuts" (when there are
    // any) and the catalogue's categories in the palette order.
    Q_INVOKABLE QVariantList addItemMenu() const;
    Q_INVOKABLE void addShortcutItem(qint64 id);
    Q_INVOKABLE void addCommandItem(int key);
    // Contexts.
    Q_INVOKABLE void attachContext(qint64 id);

Q_SIGNALS:
    void pickerChanged();

private:
    const Palette* current() const { return shown_.current(); }
    void editPalette(const std::function<void(Palette&)>& edit) { shown_.edit(edit); }
    void storeChanged();
    void setNumber(std::int64_t Palette::*field, double value);
    double number(std::int64_t Palette::*field) const;
    QString appIcon(const PaletteItem& item) const;
    // Opens the picker over `screen`, whose desktop is the backdrop.
    void openPicker(const std::optional<platform::ScreenInfo>& screen);
    // The picker closed: pops the cursor and drops the backdrop.
    void pickerClosed();

    Dependencies deps_;
    EngineBridge bridge_;
    ShownRecord<Palette> shown_;
    std::optional<int> selectedItem_;
    RecordReferences<Palette> references_;
    int locX_ = 32;
    int locY_ = 32;
    std::optional<platform::TaskId> pickerTimeout_;
    QString pickerBackdrop_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::editor
