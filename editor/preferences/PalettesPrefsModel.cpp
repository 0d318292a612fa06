#include "editor/preferences/PalettesPrefsModel.h"

#include <QLocale>

#include "editor/launchers/HotkeyFormValues.h"

namespace qivra::editor {

namespace {

const QStringList origins{"Top/Left of Screen", "Top/Right of Screen", "Bottom/Right of Screen",
                          "Bottom/Left of Screen"};
const QStringList types{"No Image",   "Image Only", "Image Right", "Image Bottom",
                        "Image Left", "Image Top",  "Image Over"};

int pickedIndex(std::int64_t stored, const QStringList& options) {
    return stored >= 0 && stored < options.size() ? static_cast<int>(stored) : -1;
}

QString wholeNumber(std::int64_t value) {
    return QLocale().toString(static_cast<qlonglong>(value));
}

}  // namespace

PalettesPrefsModel::PalettesPrefsModel(PreferencesBinding prefs, QObject* parent)
    : PrefsPaneModel(std::move(prefs), {"paletteShowActive", "paletteTitleOutside"},
                     {"paletteOutsideTransparency", "paletteItemsInWidth", "paletteItemsImageSize",
                      "paletteItemsFontSize"},
                     {"paletteLocationOrigin", "paletteItemsType", "paletteLocation",
                      "paletteDeactivatedDelay"},
                     parent) {}

QStringList PalettesPrefsModel::originLabels() const {
    return origins;
}

QStringList PalettesPrefsModel::typeLabels() const {
    return types;
}

int PalettesPrefsModel::originIndex() const {
    return pickedIndex(prefs().paletteLocationOrigin, origins);
}

int PalettesPrefsModel::typeIndex() const {
    return pickedIndex(prefs().paletteItemsType, types);
}

QString PalettesPrefsModel::transparencyLabel() const {
    return wholeNumber(prefs().paletteOutsideTransparency) + " %";
}

QString PalettesPrefsModel::imageSizeLabel() const {
    return wholeNumber(prefs().paletteItemsImageSize) + " Pt";
}

QString PalettesPrefsModel::fontSizeLabel() const {
    return wholeNumber(prefs().paletteItemsFontSize) + " Pt";
}

QString PalettesPrefsModel::locationX() const {
    return wholeNumber(Preferences::paletteLocationPoint(prefs().paletteLocation).x);
}

QString PalettesPrefsModel::locationY() const {
    return wholeNumber(Preferences::paletteLocationPoint(prefs().paletteLocation).y);
}

QString PalettesPrefsModel::delayText() const {
    return formatDuration(prefs().paletteDeactivatedDelay);
}

void PalettesPrefsModel::chooseOrigin(int index) {
    if (index < 0 || index >= origins.size()) return;
    edit([&](Preferences& edited) { edited.paletteLocationOrigin = index; });
}

void PalettesPrefsModel::chooseType(int index) {
    if (index < 0 || index >= types.size()) return;
    edit([&](Preferences& edited) { edited.paletteItemsType = index; });
}

void PalettesPrefsModel::commitLocation(const QString& text, bool isX) {
    bool read = false;
    const qlonglong number = QLocale().toLongLong(text.trimmed(), &read);
    if (!read) return;
    edit([&](Preferences& edited) {
        const auto point = Preferences::paletteLocationPoint(edited.paletteLocation);
        edited.setPaletteLocation(isX ? number : point.x, isX ? point.y : number);
    });
}

void PalettesPrefsModel::commitLocationX(const QString& text) {
    commitLocation(text, true);
}

void PalettesPrefsModel::commitLocationY(const QString& text) {
    commitLocation(text, false);
}

void PalettesPrefsModel::commitDelay(const QString& text) {
    const auto seconds = parseDuration(text.trimmed());
    if (!seconds) return;
    edit([&](Preferences& edited) {
        edited.paletteDeactivatedDelay = static_cast<float>(*seconds);
    });
}

}  // namespace qivra::editor
