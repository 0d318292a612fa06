#include "editor/shell/SymbolIcons.h"

#include <QIcon>
#include <QStringList>

namespace qivra::editor::SymbolIcons {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

}  // namespace

const std::vector<Row>& table() {
    static const std::vector<Row> rows{
        // list footers and item commands
        {"plus", "list-add-symbolic"},
        {"minus", "list-remove-symbolic"},
        {"plus.circle.fill", "list-add-symbolic"},
        {"minus.circle", "list-remove-symbolic"},
        {"plus.square.on.square", "edit-copy-symbolic"},
        {"trash", "user-trash-symbolic"},
        {"pencil", "document-edit-symbolic"},
        {"pencil.and.outline", "document-edit-symbolic"},
        // workspace tabs and search
        {"magnifyingglass", "system-search-symbolic"},
        {"keyboard", "input-keyboard-symbolic"},
        {"keyboard.fill", "input-keyboard-symbolic"},
        {"keyboard.badge.ellipsis", "preferences-desktop-keyboard-shortcuts-symbolic"},
        {"filemenu.and.cursorarrow", "open-menu-symbolic"},
        {"menubar.rectangle", "open-menu-symbolic"},
        {"menubar.dock.rectangle", "open-menu-symbolic"},
        {"square.grid.3x3", "view-app-grid-symbolic"},
        // sidebar and auxiliary areas
        {"list.bullet", "view-list-bullet-symbolic"},
        {"list.bullet.rectangle", "view-list-symbolic"},
        {"list.bullet.clipboard", "view-list-ordered-symbolic"},
        {"globe", "web-browser-symbolic"},
        {"scope", "find-location-symbolic"},
        {"bubble.left.and.text.bubble.right", "chat-message-new-symbolic"},
        {"waveform.circle", "audio-input-microphone-symbolic"},
        {"mic.fill", "audio-input-microphone-symbolic"},
        {"ear.fill", "audio-input-microphone-symbolic"},
        {"rectangle.dashed.badge.record", "media-record-symbolic"},
        {"sparkles", "starred-symbolic"},
        {"sparkle.magnifyingglass", "edit-find-symbolic"},
        {"sparkles.rectangle.stack", "view-paged-symbolic"},
        {"shield.checkered", "security-high-symbolic"},
        {"checkmark.shield.fill", "security-high-symbolic"},
        {"xmark.shield.fill", "security-low-symbolic"},
        {"shield.lefthalf.filled", "security-medium-symbolic"},
        {"arrow.down.circle.fill", "go-down-symbolic"},
        // engine and toolbar
        {"bolt.fill", "system-run-symbolic"},
        {"bolt.circle.fill", "system-run-symbolic"},
        {"bolt.horizontal.fill", "system-run-symbolic"},
        {"play.fill", "media-playback-start-symbolic"},
        {"play.circle", "media-playback-start-symbolic"},
        {"stop.fill", "media-playback-stop-symbolic"},
        {"stop.circle", "media-playback-stop-symbolic"},
        {"square.and.arrow.down.on.square", "document-open-symbolic"},
        {"square.and.arrow.down.on.square.fill", "document-open-symbolic"},
        {"square.and.arrow.up.on.square", "document-send-symbolic"},
        {"tray.full", "document-open-recent-symbolic"},
        {"tray.full.fill", "document-open-recent-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
        {"gearshape.fill", "emblem-system-symbolic"},
        {"wrench.fill", "applications-engineering-symbolic"},
        {"clock.arrow.circlepath", "document-open-recent-symbolic"},
        {"calendar.badge.clock", "x-office-calendar-symbolic"},
        // states and notices
        {"checkmark.circle.fill", "emblem-ok-symbolic"},
        {"checkmark.seal.fill", "emblem-ok-symbolic"},
        {"checkmark.square.fill", "emblem-ok-symbolic"},
        {"xmark.circle", "window-close-symbolic"},
        {"xmark.circle.fill", "window-close-symbolic"},
        {"exclamationmark.triangle", "dialog-warning-symbolic"},
        {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
        {"info.circle", "dialog-information-symbolic"},
        {"questionmark.circle", "help-about-symbolic"},
        {"questionmark.circle.fill", "help-about-symbolic"},
        {"lightbulb.fill", "dialog-information-symbolic"},
        {"hand.raised.fill", "action-unavailable-symbolic"},
        {"eye", "view-reveal-symbolic"},
        {"eye.slash", "view-conceal-symbolic"},
        {"star.fill", "starred-symbolic"},
        {"heart.fill", "emote-love-symbolic"},
        {"flag.fill", "mail-mark-important-symbolic"},
        {"chevron.up", "go-up-symbolic"},
        {"chevron.down", "go-down-symbolic"},
        {"chevron.right", "go-next-symbolic"},
        {"chevron.up.chevron.down", "pan-down-symbolic"},
        {"arrow.right", "go-next-symbolic"},
        {"arrow.right.circle", "go-next-symbolic"},
        {"arrow.up.circle.fill", "go-up-symbolic"},
        {"ellipsis.circle", "view-more-symbolic"},
        // files, applications and commands
        {"folder", "folder-symbolic"},
        {"folder.fill", "folder-symbolic"},
        {"doc", "text-x-generic-symbolic"},
        {"doc.badge.gearshape", "document-properties-symbolic"},
        {"app", "application-x-executable-symbolic"},
        {"app.fill", "application-x-executable-symbolic"},
        {"app.dashed", "application-x-executable-symbolic"},
        {"terminal.fill", "utilities-terminal-symbolic"},
        {"key.fill", "dialog-password-symbolic"},
        {"person.fill", "avatar-default-symbolic"},
        {"person.wave.2.fill", "system-users-symbolic"},
        {"speaker.wave.2", "audio-volume-high-symbolic"},
        {"speaker.wave.2.fill", "audio-volume-high-symbolic"},
        {"speaker.wave.2.circle.fill", "audio-volume-high-symbolic"},
        {"paperplane.fill", "mail-send-symbolic"},
        {"paintbrush.pointed", "applications-graphics-symbolic"},
        // the AI canvas and the radar banner
        {"paintbrush.pointed.fill", "applications-graphics-symbolic"},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
        {"square.and.arrow.up", "edit-copy-symbolic"},
        {"play.circle.fill", "media-playback-start-symbolic"},
        {"gear.badge.checkmark", "emblem-system-symbolic"},
        {"sparkle.magnifyingglass", "system-search-symbolic"},
        {"book.pages", "help-contents-symbolic"},
        {"cable.connector", "drive-harddisk-usb-symbolic"},
        {"icloud.fill", "emblem-synchronizing-symbolic"},
        {"cylinder.fill", "drive-harddisk-symbolic"},
        {"switch.2", "preferences-other-symbolic"},
        // the Preferences window's tabs
        {"paintpalette", "applications-graphics-symbolic"},
        {"waveform", "audio-x-generic-symbolic"},
        {"figure.walk.motion", "input-mouse-symbolic"},
        {"flame.fill", "dialog-warning-symbolic"},
        {"largecircle.fill.circle", "media-record-symbolic"},
        {"apple.intelligence", "starred-symbolic"},
        {"stethoscope", "system-search-symbolic"},
        {"info.circle.fill", "dialog-information-symbolic"},
        {"waveform", "audio-input-microphone-symbolic"},
        // menu entries, launcher kinds and tray icon presets
        {"calendar", "x-office-calendar-symbolic"},
        {"power", "system-shutdown-symbolic"},
        {"network", "network-wired-symbolic"},
        {"clock", "document-open-recent-symbolic"},
        {"book", "help-contents-symbolic"},
        {"star", "non-starred-symbolic"},
        {"square", "checkbox-symbolic"},
        // command kinds
        {"terminal", "utilities-terminal-symbolic"},
        {"doc.on.clipboard", "edit-paste-symbolic"},
        {"textformat", "format-text-bold-symbolic"},
        {"link", "insert-link-symbolic"},
        {"cursorarrow", "input-mouse-symbolic"},
        {"cursorarrow.motionlines", "input-mouse-symbolic"},
        {"uiwindow.split.2x1", "view-dual-symbolic"},
        {"printer", "printer-symbolic"},
        {"moon", "weather-clear-night-symbolic"},
        {"desktopcomputer", "computer-symbolic"},
        {"pause.circle", "media-playback-pause-symbolic"},
        {"text.bubble", "chat-message-new-symbolic"},
        {"macwindow", "focus-windows-symbolic"},
        {"arrow.triangle.branch", "media-playlist-shuffle-symbolic"},
        // teaching by demonstration and the skills
        {"record.circle.fill", "media-record-symbolic"},
        {"cursorarrow.click", "input-mouse-symbolic"},
        {"cursorarrow.click.2", "input-mouse-symbolic"},
        {"text.cursor", "insert-text-symbolic"},
        {"app.badge.checkmark", "view-app-grid-symbolic"},
        {"scroll", "input-touchpad-symbolic"},
        {"arrow.clockwise", "view-refresh-symbolic"},
        {"puzzlepiece.extension.fill", "application-x-addon-symbolic"},
        {"puzzlepiece.fill", "application-x-addon-symbolic"},
        {"briefcase.fill", "folder-documents-symbolic"},
        {"hammer.fill", "applications-engineering-symbolic"},
        {"bubble.left.fill", "chat-message-new-symbolic"},
        {"play.circle.fill", "media-playback-start-symbolic"},
        {"accessibility", "preferences-desktop-accessibility-symbolic"},
        {"brain.head.profile", "applications-science-symbolic"},
        {"tray", "view-list-symbolic"},
        {"wifi.slash", "network-wireless-offline-symbolic"},
        {"person", "avatar-default-symbolic"},
        {"command", "input-keyboard-symbolic"},
        {"arrow.down.circle", "folder-download-symbolic"},
        {"square.and.arrow.down", "document-open-symbolic"},
        {"square.and.arrow.up", "document-send-symbolic"},
        {"doc.badge.plus", "document-new-symbolic"},
        {"shippingbox", "package-x-generic-symbolic"},
    };
    return rows;
}

std::string themeIconName(std::string_view symbol) {
    for (const auto& [name, icon] : table())
        if (name == symbol) return std::string(icon);
    return missingIcon;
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

}  // namespace qivra::editor::SymbolIcons
