#include "platform/qt/QtIconProvider.h"

#include <QImage>
#include <QMimeDatabase>
#include <QPixmap>

#include "platform/linux/DesktopEntries.h"
#include "platform/qt/SymbolIcons.h"

namespace qivra::platform {

namespace {

QIcon fileIconOf(const std::string& path) {
    if (path.ends_with(".desktop")) {
        const auto entry = desktopEntryAt(path, applicationFolders());
        if (!entry || entry->icon.empty()) return {};
        const QString icon = QString::fromStdString(entry->icon);
        return icon.startsWith('/') ? QIcon(icon) : QIcon::fromTheme(icon);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QIcon icon = QIcon::fromTheme(type.iconName());
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

QImage imageOf(const std::vector<std::uint8_t>& bytes) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    return image;
}

}  // namespace

std::optional<PanelImage> QtIconProvider::symbolImage(const std::string& name,
                                                      double pointSize) const {
    if (symbolicIcon(name).isNull()) return std::nullopt;
    return PanelImage{PanelImage::Kind::symbol, name, {}, pointSize};
}

std::optional<PanelImage> QtIconProvider::fileIcon(const std::string& path) const {
    if (fileIconOf(path).isNull()) return std::nullopt;
    return PanelImage{PanelImage::Kind::file, path, {}, 0};
}

std::optional<PanelImage> QtIconProvider::imageFromData(
    const std::vector<std::uint8_t>& bytes) const {
    if (imageOf(bytes).isNull()) return std::nullopt;
    return PanelImage{PanelImage::Kind::data, {}, bytes, 0};
}

QIcon QtIconProvider::iconOf(const PanelImage& image) {
    switch (image.kind) {
        case PanelImage::Kind::symbol:
            return symbolicIcon(image.name);
        case PanelImage::Kind::file:
            return fileIconOf(image.name);
        case PanelImage::Kind::data:
            return QIcon(QPixmap::fromImage(imageOf(image.data)));
    }
    return {};
}

}  // namespace qivra::platform
