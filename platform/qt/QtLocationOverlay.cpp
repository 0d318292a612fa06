#include "platform/qt/QtLocationOverlay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace qivra::platform {

namespace {

// One display's part of the overlay.
class OverlayWindow final : public QRasterWindow {
public:
    OverlayWindow(std::function<void()> clicked, QImage backdrop)
        : clicked_(std::move(clicked)), backdrop_(std::move(backdrop)) {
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
        if (!backdrop_.isNull()) {
            painter.drawImage(QRect(QPoint(), size()), backdrop_);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter.fillRect(QRect(QPoint(), size()), QtLocationOverlay::veil);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked_) clicked_();
    }

private:
    std::function<void()> clicked_;
    QImage backdrop_;
};

}  // namespace

QtLocationOverlay::QtLocationOverlay(std::function<bool()> composited)
    : composited_(std::move(composited)) {}
QtLocationOverlay::~QtLocationOverlay() = default;

void QtLocationOverlay::show(const std::vector<ScreenRect>& displays,
                             std::function<void()> clicked) {
    windows_.clear();
    for (const auto& display : displays) {
        // Taken before any window of the overlay covers the display.
        const auto below = backdrop(display);
        QImage picture;
        if (below)
            picture = QImage(below->pixels.data(), below->width, below->height, below->width * 4,
                             QImage::Format_RGBA8888)
                          .copy();
        auto window = std::make_unique<OverlayWindow>(clicked, std::move(picture));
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

std::optional<RgbaImage> QtLocationOverlay::backdrop(const ScreenRect& area) const {
    if (composited_()) return std::nullopt;
    const QRect wanted(static_cast<int>(area.x), static_cast<int>(area.y),
                       static_cast<int>(area.width), static_cast<int>(area.height));
    QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen || wanted.isEmpty()) return std::nullopt;
    // The root window's grab is measured from the screen's own corner.
    const QPoint from = wanted.topLeft() - screen->geometry().topLeft();
    const QImage grabbed =
        screen->grabWindow(0, from.x(), from.y(), wanted.width(), wanted.height())
            .toImage()
            .convertToFormat(QImage::Format_RGBA8888);
    if (grabbed.isNull()) return std::nullopt;
    RgbaImage image{grabbed.width(), grabbed.height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(grabbed.width()) * grabbed.height() * 4);
    for (int row = 0; row < grabbed.height(); ++row) {
        const auto* line = grabbed.constScanLine(row);
        image.pixels.insert(image.pixels.end(), line, line + grabbed.width() * 4);
    }
    return image;
}

}  // namespace qivra::platform
