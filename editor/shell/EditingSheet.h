#pragma once

#include <QObject>
#include <QPointF>
#include <QVariant>
#include <functional>
#include <optional>

#include "editor/Binding.h"

namespace qivra::editor {

// Opens an editing sheet: first the origin it grows from (none when the user
// asked for no window animation, else the pointer position, read now), then
// the sheet's item, which presents it.
template <class Item>
void presentEditingSheet(const Binding<std::optional<Item>>& sheet, Item item,
                         const Binding<std::optional<QPointF>>& origin, bool dontAnimate,
                         const std::function<QPointF()>& pointerPosition) {
    origin.set(dontAnimate ? std::nullopt : std::optional<QPointF>(pointerPosition()));
    sheet.set(std::optional<Item>(std::move(item)));
}

// The state of one window's editing sheet, for SheetHost: the item shown,
// the origin in window coordinates, and the grow-from-origin animation,
// which runs at most once per opening however often the sheet updates.
// Main thread only.
class SheetPresentation final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QVariant item READ item NOTIFY changed)
    Q_PROPERTY(bool hasOrigin READ hasOrigin NOTIFY changed)
    Q_PROPERTY(QPointF origin READ origin NOTIFY changed)
    Q_PROPERTY(int growths READ growths NOTIFY changed)

public:
    explicit SheetPresentation(QObject* parent = nullptr) : QObject(parent) {}

    bool open() const { return item_.has_value(); }
    QVariant item() const { return item_.value_or(QVariant()); }
    bool hasOrigin() const { return origin_.has_value(); }
    QPointF origin() const { return origin_.value_or(QPointF()); }
    // How many openings have grown so far.
    int growths() const { return growths_; }

    // presentEditingSheet with the pointer at `pointer` (window coordinates).
    Q_INVOKABLE void present(const QVariant& item, QPointF pointer, bool dontAnimate);
    Q_INVOKABLE void dismiss();
    // Asked by the sheet each time it updates: true only the first time for
    // an opening that has an origin, when the sheet should grow from it.
    Q_INVOKABLE bool takeGrowth();

Q_SIGNALS:
    void changed();

private:
    std::optional<QVariant> item_;
    std::optional<QPointF> origin_;
    bool configured_ = false;
    int growths_ = 0;
};

}  // namespace qivra::editor
