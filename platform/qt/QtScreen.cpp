#include "platform/qt/QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace qivra::platform {

ScreenRect screenRectOf(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

namespace {

ScreenInfo infoOf(const QScreen& screen) {
    return ScreenInfo{screenRectOf(screen.geometry()), screenRectOf(screen.availableGeometry())};
}

}  // namespace

std::optional<ScreenInfo> QtScreen::mainScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return infoOf(*screen);
}

std::vector<ScreenInfo> QtScreen::screens() const {
    std::vector<ScreenInfo> all;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return all;
    all.push_back(infoOf(*primary));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) all.push_back(infoOf(*screen));
    return all;
}

}  // namespace qivra::platform
