#include "platform/qt/QtLocationOverlay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace qivra::platform {

namespace {

// One display's part of the overlay.
class OverlayWindow final : public QRasterWindow {
public:
    explicit OverlayWindow(std::function<void()> clicked) : clicked_(std::move(clicked)) {
        setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                 Qt::X11BypassWindowManagerHint);
        setTitle(QStringLiteral("Pick Location"));
        setCursor(Qt::CrossCursor);
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        setFormat(format);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), QtLocationOverlay::veil);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked_) clicked_();
    }

private:
    std::function<void()> clicked_;
};

}  // namespace

QtLocationOverlay::QtLocationOverlay() = default;
QtLocationOverlay::~QtLocationOverlay() = default;

void QtLocationOverlay::show(const std::vector<ScreenRect>& displays,
                             std::function<void()> clicked) {
    windows_.clear();
    for (const auto& display : displays) {
        auto window = std::make_unique<OverlayWindow>(clicked);
        window->setGeometry(QRect(static_cast<int>(display.x), static_cast<int>(display.y),
                                  static_cast<int>(display.width),
                                  static_cast<int>(display.height)));
        window->show();
        window->raise();
        window->requestActivate();
        windows_.push_back(std::move(window));
    }
}

void QtLocationOverlay::hide() {
    for (auto& window : windows_)
        window->hide();
}

bool QtLocationOverlay::isVisible() const {
    for (const auto& window : windows_)
        if (window->isVisible()) return true;
    return false;
}

void QtLocationOverlay::pushCrossCursor() {
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
}

void QtLocationOverlay::popCursor() {
    QGuiApplication::restoreOverrideCursor();
}

ScreenPoint QtLocationOverlay::pointer() const {
    const QPoint at = QCursor::pos();
    return {static_cast<double>(at.x()), static_cast<double>(at.y())};
}

}  // namespace qivra::platform
