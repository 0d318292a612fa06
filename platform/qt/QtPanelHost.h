#pragma once

#include <QMetaObject>
#include <map>
#include <memory>

#include "platform/palettes/PanelHost.h"
#include "platform/quick/OnDemandQmlEngine.h"

class QWindow;

namespace qivra::platform {

class PalettePanelModel;
class PaletteWindow;

// Each panel is a frameless tool window of its own on every desktop that
// never takes the keyboard focus (Qt::Tool | FramelessWindowHint |
// WindowDoesNotAcceptFocus), so a click on a button leaves the application
// in front as it was. It stays on top of other applications' windows, and
// steps behind this application's own while one of them is active. It
// draws its own title strip (the palette's name and a close button; a drag
// moves the window) above its buttons: PalettePanel.qml over a
// PalettePanelModel. A click on the title strip grabs the keyboard for the
// window without taking the focus, so the palette is worked by its keys
// until the pointer leaves it, Escape, an item run or the window hiding
// hands them back to the window in front. Alpha is the window's opacity. The QML engine is made
// with the first panel and released with the last, so a process with no
// palette on screen or waiting holds none. Main thread only; make it after
// the Qt application.
class QtPanelHost final : public PanelHost {
public:
    QtPanelHost();
    ~QtPanelHost() override;

    PanelID createPanel(ScreenSize contentSize, Handlers handlers) override;
    void destroyPanel(PanelID panel) override;
    void setTitle(PanelID panel, const std::string& title) override;
    void setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) override;
    ScreenSize frameSizeForContent(PanelID panel, ScreenSize contentSize) const override;
    ScreenRect frame(PanelID panel) const override;
    void setFrame(PanelID panel, ScreenRect frame) override;
    void setAlpha(PanelID panel, double alpha) override;
    void orderFront(PanelID panel) override;
    void orderOut(PanelID panel) override;
    bool isVisible(PanelID panel) const override;

    // The window of `panel`, for screenshots and tests; nullptr when none.
    PaletteWindow* window(PanelID panel) const;
    // Whether a QML engine exists now: only while a panel does.
    bool holdsQmlEngine() const { return engine_.exists(); }

private:
    struct Panel;
    Panel* find(PanelID panel) const;
    // Above other windows, or behind this application's active one.
    void layer(QWindow& window) const;

    OnDemandQmlEngine engine_;
    std::map<PanelID, std::unique_ptr<Panel>> panels_;
    PanelID next_ = 1;
    QMetaObject::Connection focusWatch_;
};

}  // namespace qivra::platform
