#include "platform/qt/SymbolIcons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

namespace qivra::platform {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

// A bolt 10 × 18 at `x`.
void drawBolt(QPainter& painter, qreal x, const QColor& colour) {
    QPainterPath bolt;
    bolt.moveTo(x + 6, 0);
    bolt.lineTo(x + 0, 10);
    bolt.lineTo(x + 4.5, 10);
    bolt.lineTo(x + 3, 18);
    bolt.lineTo(x + 10, 7);
    bolt.lineTo(x + 5.5, 7);
    bolt.closeSubpath();
    painter.fillPath(bolt, colour);
}

QIcon drawnBolts(int width, std::initializer_list<qreal> positions,
                 const QColor& colour = QColor(0x20, 0x20, 0x20)) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(width * scale, 18 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        for (const qreal x : positions)
            drawBolt(painter, x, colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The engine's status dot, 12 × 12 in a 16 square, in the colours the
// editor's footer gives it (running green, stopped red): filled, or a ring.
QIcon drawnDot(const QColor& colour, bool filled) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(filled ? Qt::NoPen : QPen(colour, 2));
        painter.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

namespace SymbolIcons {

const std::vector<Row>& table() {
    static const std::vector<Row> rows{
        // list footers and item commands
        {"plus", "list-add"},
        {"minus", "list-remove"},
        {"plus.circle.fill", "list-add"},
        {"minus.circle", "list-remove"},
        {"plus.square.on.square", "edit-copy"},
        {"trash", "user-trash"},
        {"pencil", "document-edit"},
        {"pencil.and.outline", "document-edit"},
        // workspace tabs and search
        {"magnifyingglass", "system-search"},
        {"keyboard", "input-keyboard"},
        {"keyboard.fill", "input-keyboard"},
        {"keyboard.badge.ellipsis", "preferences-desktop-keyboard-shortcuts"},
        {"filemenu.and.cursorarrow", "open-menu"},
        {"menubar.rectangle", "open-menu"},
        {"menubar.dock.rectangle", "open-menu"},
        {"square.grid.3x3", "view-app-grid"},
        // sidebar and auxiliary areas
        {"list.bullet", "view-list-bullet"},
        {"list.bullet.rectangle", "view-list"},
        {"list.bullet.clipboard", "view-list-ordered"},
        {"globe", "web-browser"},
        {"scope", "find-location"},
        {"bubble.left.and.text.bubble.right", "chat-message-new"},
        {"waveform.circle", "audio-input-microphone"},
        {"mic.fill", "audio-input-microphone"},
        {"ear.fill", "audio-input-microphone"},
        {"rectangle.dashed.badge.record", "media-record"},
        {"sparkles", "starred"},
        {"sparkles.rectangle.stack", "view-paged"},
        {"shield.checkered", "security-high"},
        {"checkmark.shield.fill", "security-high"},
        {"xmark.shield.fill", "security-low"},
        {"shield.lefthalf.filled", "security-medium"},
        {"arrow.down.circle.fill", "go-down"},
        // engine and toolbar
        {"bolt.fill", "system-run"},
        {"bolt.circle.fill", "system-run"},
        {"bolt.horizontal.fill", "system-run"},
        {"play.fill", "media-playback-start"},
        {"play.circle", "media-playback-start"},
        {"stop.fill", "media-playback-stop"},
        {"stop.circle", "media-playback-stop"},
        {"square.and.arrow.down.on.square", "document-open"},
        {"square.and.arrow.down.on.square.fill", "document-open"},
        {"square.and.arrow.up.on.square", "document-send"},
        {"tray.full", "document-open-recent"},
        {"tray.full.fill", "document-open-recent"},
        {"gearshape", "emblem-system"},
        {"gearshape.fill", "emblem-system"},
        {"wrench.fill", "applications-engineering"},
        {"clock.arrow.circlepath", "document-open-recent"},
        {"calendar.badge.clock", "x-office-calendar"},
        // states and notices
        {"checkmark.circle.fill", "emblem-ok"},
        {"checkmark.seal.fill", "emblem-ok"},
        {"checkmark.square.fill", "emblem-ok"},
        {"xmark.circle", "window-close"},
        {"xmark.circle.fill", "window-close"},
        {"exclamationmark.triangle", "dialog-warning"},
        {"exclamationmark.triangle.fill", "dialog-warning"},
        {"info.circle", "dialog-information"},
        {"questionmark.circle", "help-about"},
        {"questionmark.circle.fill", "help-about"},
        {"lightbulb.fill", "dialog-information"},
        {"hand.raised.fill", "action-unavailable"},
        {"eye", "view-reveal"},
        {"eye.slash", "view-conceal"},
        {"star.fill", "starred"},
        {"heart.fill", "emote-love"},
        {"flag.fill", "mail-mark-important"},
        {"chevron.up", "go-up"},
        {"chevron.down", "go-down"},
        {"chevron.up.chevron.down", "pan-down"},
        {"arrow.right", "go-next"},
        {"arrow.right.circle", "go-next"},
        {"arrow.up.circle.fill", "go-up"},
        {"ellipsis.circle", "view-more"},
        // files, applications and commands
        {"folder", "folder"},
        {"folder.fill", "folder"},
        {"doc", "text-x-generic"},
        {"doc.badge.gearshape", "document-properties"},
        {"app", "application-x-executable"},
        {"app.fill", "application-x-executable"},
        {"app.dashed", "application-x-executable"},
        {"terminal.fill", "utilities-terminal"},
        {"key.fill", "dialog-password"},
        {"person.fill", "avatar-default"},
        {"person.wave.2.fill", "system-users"},
        {"speaker.wave.2", "audio-volume-high"},
        {"speaker.wave.2.fill", "audio-volume-high"},
        {"speaker.wave.2.circle.fill", "audio-volume-high"},
        {"paperplane.fill", "mail-send"},
        {"paintbrush.pointed", "applications-graphics"},
        {"book.pages", "help-contents"},
        {"cable.connector", "drive-harddisk-usb"},
        {"icloud.fill", "emblem-synchronizing"},
        {"cylinder.fill", "drive-harddisk"},
        {"switch.2", "preferences-other"},
        // the Preferences window's tabs
        {"paintpalette", "applications-graphics"},
        {"waveform", "audio-x-generic"},
        {"figure.walk.motion", "input-mouse"},
        {"flame.fill", "dialog-warning"},
        {"largecircle.fill.circle", "media-record"},
        {"apple.intelligence", "starred"},
        {"stethoscope", "system-search"},
        {"info.circle.fill", "dialog-information"},
        // menu entries, launcher kinds and tray icon presets
        {"calendar", "x-office-calendar"},
        {"power", "system-shutdown"},
        {"network", "network-wired"},
        {"clock", "document-open-recent"},
        {"book", "help-contents"},
        {"star", "non-starred"},
        {"square", "checkbox"},
        // command kinds
        {"terminal", "utilities-terminal"},
        {"doc.on.clipboard", "edit-paste"},
        {"textformat", "format-text-bold"},
        {"link", "insert-link"},
        {"cursorarrow", "input-mouse"},
        {"uiwindow.split.2x1", "view-dual"},
        {"printer", "printer"},
        {"moon", "weather-clear-night"},
        {"desktopcomputer", "computer"},
        {"pause.circle", "media-playback-pause"},
        {"text.bubble", "chat-message-new"},
        {"macwindow", "focus-windows"},
        {"arrow.triangle.branch", "media-playlist-shuffle"},
        // teaching by demonstration and the skills
        {"record.circle.fill", "media-record"},
        {"cursorarrow.click", "input-mouse"},
        {"cursorarrow.click.2", "input-mouse"},
        {"text.cursor", "insert-text"},
        {"app.badge.checkmark", "view-app-grid"},
        {"scroll", "input-touchpad"},
        {"arrow.clockwise", "view-refresh"},
        {"puzzlepiece.extension.fill", "application-x-addon"},
        // the AI canvas, the radar banner and the help card
        {"sparkle.magnifyingglass", "system-search"},
        {"chevron.right", "go-next"},
        {"paintbrush.pointed.fill", "applications-graphics"},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
        {"play.circle.fill", "media-playback-start"},
        {"gear.badge.checkmark", "emblem-system"},
        {"cursorarrow.motionlines", "input-mouse"},
        // skill packages and their categories
        {"puzzlepiece.fill", "application-x-addon"},
        {"briefcase.fill", "folder-documents"},
        {"hammer.fill", "applications-engineering"},
        {"bubble.left.fill", "chat-message-new"},
        {"accessibility", "preferences-desktop-accessibility"},
        {"brain.head.profile", "applications-science"},
        {"tray", "view-list"},
        {"wifi.slash", "network-wireless-offline"},
        {"person", "avatar-default"},
        {"arrow.down.circle", "folder-download"},
        {"square.and.arrow.down", "document-open"},
        {"square.and.arrow.up", "document-send"},
        {"doc.badge.plus", "document-new"},
        {"shippingbox", "package-x-generic"},
        // the tray menu
        {"command", "system-run"},
        {"circle.fill", "media-record"},
        {"circle", "media-playback-stop"},
        {"pencil.and.list.clipboard", "accessories-text-editor"},
    };
    return rows;
}

std::string themeIconName(std::string_view symbol) {
    const std::string name = freedesktopIconName(std::string(symbol));
    return name.empty() ? missingIcon : name + "-symbolic";
}

void installTheme() {
    auto paths = QIcon::themeSearchPaths();
    const QString system = QStringLiteral("/usr/share/icons");
    if (!paths.contains(system)) {
        paths.append(system);
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

}  // namespace SymbolIcons

std::string freedesktopIconName(const std::string& symbol) {
    for (const auto& [name, icon] : SymbolIcons::table())
        if (name == symbol) return std::string(icon);
    return {};
}

QIcon symbolIcon(const std::string& symbol) {
    if (symbol == "bolt.fill" || symbol == "bolt.slash") return drawnBolts(10, {0});
    if (symbol == "bolt.horizontal.fill") return drawnBolts(20, {0, 7});
    if (symbol == "circle.fill") return drawnDot(QColor(0x2e, 0xc2, 0x7e), true);
    if (symbol == "circle") return drawnDot(QColor(0xe0, 0x1b, 0x24), false);
    const std::string name = freedesktopIconName(symbol);
    if (name.empty()) return {};
    const QIcon full = QIcon::fromTheme(QString::fromStdString(name));
    return full.isNull() ? QIcon::fromTheme(QString::fromStdString(name + "-symbolic")) : full;
}

const char* trayIconSvg() {
    // The drawn bolt's outline, scaled from 10 × 18 into a 16 square.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
           R"(<path fill="#2e3436" d="M8.8 0 3 9h4l-1.3 7L13 6H9z"/></svg>)"
           "\n";
}

QIcon trayBoltIcon(bool darkPanel) {
    return drawnBolts(10, {0}, darkPanel ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x20, 0x20, 0x20));
}

QIcon applicationIcon(const std::string& name) {
    const QString text = QString::fromStdString(name);
    if (text.isEmpty()) return {};
    if (text.startsWith('/') && QFileInfo::exists(text)) return QIcon(text);
    return QIcon::fromTheme(text);
}

QIcon symbolicIcon(const std::string& symbol) {
    // The bolts are the product's own mark; the theme's stand-in is a gear,
    // which a palette shows for a plain command too.
    if (symbol.starts_with("bolt.")) return symbolIcon(symbol);
    const std::string name = freedesktopIconName(symbol);
    if (!name.empty()) {
        const QIcon symbolic = QIcon::fromTheme(QString::fromStdString(name + "-symbolic"));
        if (!symbolic.isNull()) return symbolic;
    }
    return symbolIcon(symbol);
}

}  // namespace qivra::platform
