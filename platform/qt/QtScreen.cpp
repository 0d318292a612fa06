#include "platform/qt/QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace qivra::platform {

ScreenRect screenRectOf(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

std::optional<ScreenInfo> QtScreen::mainScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return ScreenInfo{screenRectOf(screen->geometry()), screenRectOf(screen->availableGeometry())};
}

}  // namespace qivra::platform
