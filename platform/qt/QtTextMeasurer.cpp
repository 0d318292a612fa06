#include "platform/qt/QtTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace qivra::platform {

ScreenSize QtTextMeasurer::measure(const std::string& text, double pointSize) const {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    const QFontMetricsF metrics(font);
    const QSizeF size = metrics.size(Qt::TextSingleLine, QString::fromStdString(text));
    return {size.width(), std::max(size.height(), metrics.height())};
}

}  // namespace qivra::platform
