#include "platform/qt/SymbolImageProvider.h"

#include <QColor>
#include <QIcon>
#include <QMutexLocker>
#include <QPainter>
#include <QUrlQuery>

#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

namespace {

constexpr int defaultSide = 16;
constexpr const char* themeIconPrefix = "icon:";

}  // namespace

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size,
                                         const QSize& requestedSize) {
    const auto query = id.indexOf(QLatin1Char('?'));
    const QString symbol = query < 0 ? id : id.left(query);
    const QString colorText =
        query < 0 ? QString()
                  : QUrlQuery(id.mid(query + 1))
                        .queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    const QColor color =
        QColor::isValidColorName(colorText) ? QColor(colorText) : QColor(Qt::black);
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : defaultSide,
                     requestedSize.height() > 0 ? requestedSize.height() : defaultSide);
    const QString key = symbol + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(side.width()) + QLatin1Char('x') +
                        QString::number(side.height());

    QMutexLocker lock(&mutex_);
    auto cached = cache_.constFind(key);
    if (cached == cache_.constEnd()) {
        // "icon:<theme name>": an application's own icon, in its own colours.
        const bool themeIcon = symbol.startsWith(QLatin1String(themeIconPrefix));
        // A name the symbol table does not know may be a theme icon's own
        // (a skill package names its icon either way).
        const QString tabled =
            QString::fromStdString(SymbolIcons::themeIconName(symbol.toStdString()));
        const auto name =
            themeIcon ? QUrl::fromPercentEncoding(symbol.mid(5).toUtf8())
            : tabled == QLatin1String(SymbolIcons::missingIcon) && QIcon::hasThemeIcon(symbol)
                ? symbol
                : tabled;
        QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) icon = QIcon::fromTheme(QString::fromLatin1(SymbolIcons::missingIcon));
        QImage image =
            icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            image = QImage(side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        } else if (image.size() != side)
            image = image.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!themeIcon) {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), color);
        }
        cached = cache_.insert(key, image);
    }
    if (size) *size = cached->size();
    return *cached;
}

}  // namespace qivra::platform
