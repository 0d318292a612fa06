#include "app/guide/window/QuickGuideOverlayWindow.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
// Xlib after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qivra::app {
namespace {

Display* x11Display() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

QRegion roundedRegion(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

QRectF itemRect(const QQuickItem* item) {
    return item ? QRectF(item->x(), item->y(), item->width(), item->height()) : QRectF();
}

}  // namespace

QuickGuideOverlayWindow::QuickGuideOverlayWindow(platform::QmlEngineSource engine,
                                                 std::function<bool()> composited)
    : source_(engine), composited_(std::move(composited)) {}

QuickGuideOverlayWindow::~QuickGuideOverlayWindow() {
    delete window_.data();
}

bool QuickGuideOverlayWindow::make() {
    engine_ = source_.acquire();
    QQmlComponent component(engine_.get(),
                            QUrl(QStringLiteral("qrc:/Qivra/Guide/GuideOverlay.qml")));
    QObject* made =
        component.isReady()
            ? component.createWithInitialProperties({{"overlay", QVariant::fromValue(&model_)}})
            : nullptr;
    window_ = qobject_cast<QQuickWindow*>(made);
    if (!window_) {
        qWarning("guide overlay: %s", qPrintable(component.errorString()));
        delete made;
        engine_.reset();
        return false;
    }
    // Transparent pixels need an alpha channel, asked for before the
    // native window exists.
    QSurfaceFormat format = window_->format();
    format.setAlphaBufferSize(8);
    window_->setFormat(format);
    for (const char* name : {"panel", "card", "marker", "highlight"})
        if (auto* item = window_->findChild<QQuickItem*>(name))
            for (auto change :
                 {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                  &QQuickItem::heightChanged, &QQuickItem::visibleChanged})
                QObject::connect(item, change, window_, [this] { updateShape(); });
    return true;
}

// Sticky, out of the task bar and pager, above (EWMH), asked of the window
// manager before the window is mapped and again after.
void QuickGuideOverlayWindow::markForWindowManager() {
    Display* display = x11Display();
    if (!display) return;
    const auto window = static_cast<::Window>(window_->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_STICKY", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False),
                           XInternAtom(display, "_NET_WM_STATE_ABOVE", False)};
    if (!window_->isVisible()) {
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(wanted), 4);
    } else {
        for (const Atom atom : wanted) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = state;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 1;  // add
            event.xclient.data.l[1] = static_cast<long>(atom);
            event.xclient.data.l[3] = 1;  // from an application
            XSendEvent(display, DefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
    }
    const unsigned long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    XFlush(display);
}

void QuickGuideOverlayWindow::present(const GuideOverlayScene& scene) {
    if (!window_ && !make()) return;
    const bool composited = composited_();
    model_.setScene(scene, composited);
    const auto& c = scene.canvas;
    const QRect frame(qRound(c.x), qRound(c.y), qRound(c.width), qRound(c.height));
    if (window_->geometry() != frame) window_->setGeometry(frame);
    updateShape();
    if (!window_->isVisible()) {
        markForWindowManager();
        window_->show();
        markForWindowManager();
    }
}

void QuickGuideOverlayWindow::orderOut() {
    if (window_) window_->hide();
}

QRegion QuickGuideOverlayWindow::drawnShape() const {
    const auto& scene = model_.scene();
    QRegion shape;
    if (!window_) return shape;
    const auto child = [this](const char* name) { return window_->findChild<QQuickItem*>(name); };
    if (scene.kind == GuideOverlayScene::Kind::permissionCard)
        return roundedRegion(itemRect(child("card")), 16);
    if (scene.kind != GuideOverlayScene::Kind::marker) return shape;
    if (scene.highlight) {
        const QRectF outer(scene.highlight->x, scene.highlight->y, scene.highlight->width,
                           scene.highlight->height);
        const qreal band = GuideOverlayLayout::highlightBand;
        shape += roundedRegion(outer, 16) -
                 roundedRegion(outer.adjusted(band, band, -band, -band), 16 - band);
    }
    const qreal r = GuideOverlayLayout::markerDiameter / 2;
    shape += QRegion(QRectF(scene.pointer.x - r, scene.pointer.y - r, 2 * r, 2 * r).toRect(),
                     QRegion::Ellipse);
    shape += roundedRegion(itemRect(child("panel")), 18);
    return shape;
}

void QuickGuideOverlayWindow::updateShape() {
    if (!window_) return;
    // An empty mask is none: the whole window, for a compositor to blend.
    if (model_.composited()) {
        if (!window_->mask().isEmpty()) window_->setMask(QRegion());
        return;
    }
    QRegion shape = drawnShape();
    // Nothing to draw: one pixel, since an empty mask would show it all.
    if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1);
    window_->setMask(shape);
}

}  // namespace qivra::app
