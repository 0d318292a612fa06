#pragma once

#include <QObject>
#include <QString>

#include "editor/coach-views/CanvasManager.h"
#include "platform/clipboard/Clipboard.h"

namespace qivra::editor {

// One presentation of the shared canvas: embedded beside the coach (compact,
// with a button that brings the canvas area forward) or standalone as the
// canvas area (with the count and Copy). It keeps no state of its
// own beyond whether it is on screen: the rows are the manager's.
//
// Main thread only; `canvas` and `clipboard` outlive it (no clipboard: Copy
// does nothing).
class CanvasViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(CanvasManager* canvas READ canvas CONSTANT)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage CONSTANT)

public:
    CanvasViewModel(CanvasManager& canvas, bool embedded, platform::Clipboard* clipboard,
                    QObject* parent = nullptr);

    CanvasManager* canvas() const { return &canvas_; }
    bool embedded() const { return embedded_; }
    // "12 items"; never singular.
    QString countText() const;
    QString emptyMessage() const;

    // The view came on screen: an empty canvas shows the last lesson's
    // poster again; from now on a change of the count asks for a scroll.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    Q_INVOKABLE void clear() { canvas_.clear(); }
    // Puts the canvas as plain text on the clipboard.
    Q_INVOKABLE void copyAsText();
    // Asks the editor to show the canvas area.
    Q_INVOKABLE void openFullScreen();

Q_SIGNALS:
    void countChanged();
    // The number of elements changed while on screen: show the last row at
    // the bottom.
    void scrollToEndRequested();

private:
    CanvasManager& canvas_;
    const bool embedded_;
    platform::Clipboard* clipboard_;
    bool shown_ = false;
};

}  // namespace qivra::editor
