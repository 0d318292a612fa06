#include "platform/qt/QtPanelHost.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <algorithm>

#include "platform/qt/PalettePanelModel.h"
#include "platform/qt/PaletteWindow.h"
#include "platform/qt/QtIconProvider.h"
#include "platform/qt/QtScreen.h"
// Xlib after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qivra::platform {

namespace {

constexpr const char* providerId = "palette";
const QUrl panelSource(QStringLiteral("qrc:/Qivra/Palettes/PalettePanel.qml"));

// Serves "image://palette/<panel>/<row>?r=<revision>" from the panels'
// models. The images are asked for on the main thread (the panels' Image
// items load synchronously).
class PaletteImageProvider final : public QQuickImageProvider {
public:
    explicit PaletteImageProvider(std::function<QImage(PanelID, int)> lookup)
        : QQuickImageProvider(QQuickImageProvider::Image), lookup_(std::move(lookup)) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        const QStringList parts = id.section('?', 0, 0).split('/');
        QImage image;
        if (parts.size() == 2) image = lookup_(parts[0].toULongLong(), parts[1].toInt());
        if (!image.isNull() && requested.isValid())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (size) *size = image.size();
        return image;
    }

private:
    std::function<QImage(PanelID, int)> lookup_;
};

// Asks the window manager to show `window` on every desktop (EWMH).
void showOnAllDesktops(QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return;
    Display* display = x11->display();
    const unsigned long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, static_cast<Window>(window.winId()),
                    XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    XFlush(display);
}

// Sends what Qt queued for the X server now: the keyboard is back with the
// window in front before an item run from the palette types into it.
void flushX() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display()) XFlush(x11->display());
}

QRect rounded(ScreenRect rect) {
    return QRect(qRound(rect.x), qRound(rect.y), qRound(rect.width), qRound(rect.height));
}

}  // namespace

struct QtPanelHost::Panel {
    // Before the window, which goes first.
    std::shared_ptr<QQmlEngine> engine;
    std::unique_ptr<PalettePanelModel> model;
    std::unique_ptr<PaletteWindow> window;
};

QtPanelHost::QtPanelHost()
    : engine_([this](QQmlEngine& engine) {
          engine.addImageProvider(providerId, new PaletteImageProvider([this](PanelID id, int row) {
                                      const Panel* panel = find(id);
                                      return panel ? panel->model->image(row) : QImage();
                                  }));
      }) {
    focusWatch_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this] {
        for (auto& [id, panel] : panels_)
            if (panel->window->isVisible()) layer(*panel->window);
    });
}

QtPanelHost::~QtPanelHost() {
    QObject::disconnect(focusWatch_);
    // The windows go before the engine their QML belongs to.
    panels_.clear();
}

void QtPanelHost::layer(QWindow& window) const {
    // One of this application's other windows is active: the palettes step
    // behind it, so none covers its menus or sheets, which Qt Quick draws
    // inside the window.
    const QWindow* active = QGuiApplication::focusWindow();
    const bool above =
        active == nullptr || std::any_of(panels_.begin(), panels_.end(), [&](const auto& panel) {
            return panel.second->window.get() == active;
        });
    if (window.flags().testFlag(Qt::WindowStaysOnTopHint) != above)
        window.setFlag(Qt::WindowStaysOnTopHint, above);
    if (above)
        window.raise();
    else
        window.lower();
}

QtPanelHost::Panel* QtPanelHost::find(PanelID panel) const {
    const auto found = panels_.find(panel);
    return found == panels_.end() ? nullptr : found->second.get();
}

PanelID QtPanelHost::createPanel(ScreenSize contentSize, Handlers handlers) {
    const PanelID id = next_++;
    auto panel = std::make_unique<Panel>();
    panel->engine = engine_.acquire();
    panel->model = std::make_unique<PalettePanelModel>(
        QStringLiteral("image://%1/%2").arg(providerId).arg(id));
    panel->window = std::make_unique<PaletteWindow>(panel->engine.get(), nullptr);
    PaletteWindow& window = *panel->window;
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window.setColor(Qt::transparent);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    PalettePanelModel* model = panel->model.get();
    window.onEntered = handlers.pointerEntered;
    // The keys go back as the pointer leaves.
    window.onExited = [model, exited = handlers.pointerExited] {
        model->giveKeysBack();
        if (exited) exited();
    };
    window.onKey = [model](int key) { return model->pressKey(key); };
    window.setInitialProperties({{"panel", QVariant::fromValue<QObject*>(panel->model.get())}});
    window.setSource(panelSource);
    const ScreenSize frame = frameSizeForContent(id, contentSize);
    window.resize(qRound(frame.width), qRound(frame.height));

    QObject::connect(model, &PalettePanelModel::buttonClicked,
                     [clicked = handlers.buttonClicked](qint64 tag, const QString& identifier) {
                         if (clicked) clicked(tag, identifier.toStdString());
                     });
    QObject::connect(model, &PalettePanelModel::closeRequested, &window,
                     [&window, model, closed = handlers.closed] {
                         model->giveKeysBack();
                         window.hide();
                         if (closed) closed();
                     });
    QObject::connect(model, &PalettePanelModel::moveRequested, &window,
                     [&window] { window.startSystemMove(); });
    // The window takes the keyboard with an X grab: it never takes the
    // focus, so the window in front keeps it and gets the keys back.
    QObject::connect(model, &PalettePanelModel::keysWanted, &window, [&window, model] {
        if (!window.setKeyboardGrabEnabled(true)) return;
        window.holdKeys(true);
        model->keysTaken();
    });
    QObject::connect(model, &PalettePanelModel::keysReleased, &window, [&window] {
        window.holdKeys(false);
        window.setKeyboardGrabEnabled(false);
        flushX();
    });
    window.create();
    showOnAllDesktops(window);
    panels_.emplace(id, std::move(panel));
    return id;
}

void QtPanelHost::destroyPanel(PanelID panel) {
    panels_.erase(panel);
}

void QtPanelHost::setTitle(PanelID panel, const std::string& title) {
    if (Panel* found = find(panel)) {
        found->model->setTitle(QString::fromStdString(title));
        found->window->setTitle(QString::fromStdString(title));
    }
}

void QtPanelHost::setContent(PanelID panel, ScreenSize size, std::vector<PanelButton> buttons) {
    Panel* found = find(panel);
    if (!found) return;
    const qreal scale = found->window->devicePixelRatio();
    std::vector<QImage> images;
    for (const auto& button : buttons) {
        QImage image;
        if (button.image) {
            const int pixels = qMax(1, qRound(button.image->size * scale * 2));
            image = QtIconProvider::iconOf(*button.image).pixmap(pixels, pixels).toImage();
        }
        images.push_back(image);
    }
    found->model->setContent(size, std::move(buttons), std::move(images));
}

ScreenSize QtPanelHost::frameSizeForContent(PanelID, ScreenSize contentSize) const {
    return {contentSize.width, contentSize.height + PalettePanelModel::stripHeight};
}

ScreenRect QtPanelHost::frame(PanelID panel) const {
    const Panel* found = find(panel);
    return found ? screenRectOf(found->window->geometry()) : ScreenRect{};
}

void QtPanelHost::setFrame(PanelID panel, ScreenRect frame) {
    if (Panel* found = find(panel)) found->window->setGeometry(rounded(frame));
}

void QtPanelHost::setAlpha(PanelID panel, double alpha) {
    if (Panel* found = find(panel)) found->window->setOpacity(alpha);
}

void QtPanelHost::orderFront(PanelID panel) {
    Panel* found = find(panel);
    if (!found) return;
    // Shown without activation: the window never accepts the focus.
    found->window->show();
    layer(*found->window);
}

void QtPanelHost::orderOut(PanelID panel) {
    if (Panel* found = find(panel)) {
        found->model->giveKeysBack();
        found->window->hide();
    }
}

bool QtPanelHost::isVisible(PanelID panel) const {
    const Panel* found = find(panel);
    return found && found->window->isVisible();
}

PaletteWindow* QtPanelHost::window(PanelID panel) const {
    const Panel* found = find(panel);
    return found ? found->window.get() : nullptr;
}

}  // namespace qivra::platform
