#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

namespace qivra::platform {

// Serves "image://symbol/<symbol name>?color=<colour>": the symbol's theme
// icon (SymbolIcons) drawn at the requested size (16 when none) and tinted
// in the colour (black when none), cached per name, colour and size;
// "image://symbol/icon:<theme icon name>" serves an application's icon in
// its own colours. Any thread.
class SymbolImageProvider final : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "symbol";

    SymbolImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QMutex mutex_;
    QHash<QString, QImage> cache_;
};

}  // namespace qivra::platform
