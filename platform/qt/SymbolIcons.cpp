#include "platform/qt/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace qivra::platform {

namespace {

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

}  // namespace

std::string freedesktopIconName(const std::string& symbol) {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"app.fill", "application-x-executable"},
        {"app.dashed", "preferences-system-windows"},
        {"doc.on.clipboard", "edit-paste"},
        {"doc", "text-x-generic"},
        {"folder", "folder"},
        {"doc.badge.gearshape", "document-properties"},
        {"link", "insert-link"},
        {"keyboard", "input-keyboard"},
        {"filemenu.and.cursorarrow", "open-menu"},
        {"cursorarrow", "input-mouse"},
        {"uiwindow.split.2x1", "view-dual"},
        {"network", "network-workgroup"},
        {"printer", "printer"},
        {"terminal", "utilities-terminal"},
        {"speaker.wave.2", "audio-volume-high"},
        {"moon", "weather-clear-night"},
        {"gearshape", "preferences-system"},
        {"gearshape.fill", "preferences-system"},
        {"desktopcomputer", "computer"},
        {"pause.circle", "media-playback-pause"},
        {"text.bubble", "dialog-information"},
        {"macwindow", "window-new"},
        {"waveform", "audio-input-microphone"},
        {"command", "system-run"},
        {"circle.fill", "media-record"},
        {"circle", "media-playback-stop"},
        {"pencil.and.list.clipboard", "accessories-text-editor"},
        {"pencil.and.outline", "accessories-text-editor"},
        {"book", "help-contents"},
        {"power", "application-exit"},
        {"star.fill", "starred"},
        {"heart.fill", "emblem-favorite"},
        {"flag.fill", "flag"},
        {"flame.fill", "dialog-warning"},
    };
    const auto found = names.find(symbol);
    return found == names.end() ? std::string() : found->second;
}

QIcon symbolIcon(const std::string& symbol) {
    if (symbol == "bolt.fill" || symbol == "bolt.slash") return drawnBolts(10, {0});
    if (symbol == "bolt.horizontal.fill") return drawnBolts(20, {0, 7});
    const std::string name = freedesktopIconName(symbol);
    return name.empty() ? QIcon() : QIcon::fromTheme(QString::fromStdString(name));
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

QIcon symbolicIcon(const std::string& symbol) {
    const std::string name = freedesktopIconName(symbol);
    if (!name.empty()) {
        const QIcon symbolic = QIcon::fromTheme(QString::fromStdString(name + "-symbolic"));
        if (!symbolic.isNull()) return symbolic;
    }
    return symbolIcon(symbol);
}

}  // namespace qivra::platform
