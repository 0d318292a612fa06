#include "platform/qt/DesktopFocusService.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include "platform/linux/GnomeNotificationBanners.h"
#include "platform/qt/DBusCall.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::platform {

namespace {

const QString notifications = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// Whether the colon-separated desktop list names `desktop`.
bool names(const std::string& list, std::string_view desktop) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (equalsIgnoringCase(std::string_view(list).substr(start, end - start), desktop))
            return true;
        start = end + 1;
    }
    return false;
}

QDBusMessage call(const QDBusConnection& bus, const QString& interface, const QString& method,
                  const QVariantList& arguments) {
    return callDBus(bus, notifications, notificationsPath, interface, method, arguments,
                    DesktopFocusService::callTimeoutMilliseconds);
}

}  // namespace

DesktopFocusService::DesktopFocusService(const Environment& environment, QDBusConnection session)
    : bus_(std::move(session)) {
    const std::string desktops = environment("XDG_CURRENT_DESKTOP").value_or("");
    if (names(desktops, "KDE"))
        desktop_ = Desktop::plasma;
    else if (names(desktops, "GNOME") && gnome::hasBannerSetting())
        desktop_ = Desktop::gnome;
}

SeamStatus DesktopFocusService::status() const {
    if (desktop_ == Desktop::none) return {false, false, noSwitch};
    return {true, true, {}};
}

std::optional<bool> DesktopFocusService::plasmaInhibited() const {
    const QDBusMessage reply =
        call(bus_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {notifications, QStringLiteral("Inhibited")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

FocusState DesktopFocusService::state() {
    std::optional<bool> on;
    if (desktop_ == Desktop::gnome) {
        if (const auto banners = gnome::showBanners()) on = !*banners;
    } else if (desktop_ == Desktop::plasma) {
        on = plasmaInhibited();
    }
    if (!on) return {};
    return *on ? FocusState::on(doNotDisturbMode) : FocusState::off();
}

std::optional<std::string> DesktopFocusService::turnOn(const std::string& mode) {
    if (desktop_ == Desktop::none) return noSwitch;
    if (mode != doNotDisturbMode) return onlyDoNotDisturb;
    if (desktop_ == Desktop::gnome) {
        if (!gnome::setShowBanners(false)) return noSwitch;
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    if (cookie_) return std::nullopt;
    const QDBusMessage reply =
        call(bus_, notifications, QStringLiteral("Inhibit"),
             {QStringLiteral("qivra-pro"),
              QStringLiteral("Do Not Disturb from a Qivra Pro shortcut"), QVariantMap()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return "Plasma's notifications did not turn Do Not Disturb on: " +
               reply.errorMessage().toStdString();
    cookie_ = reply.arguments().first().toUInt();
    return std::nullopt;
}

std::optional<std::string> DesktopFocusService::turnOff() {
    if (desktop_ == Desktop::none) return noSwitch;
    if (desktop_ == Desktop::gnome) {
        if (!gnome::setShowBanners(true)) return noSwitch;
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    if (!cookie_)
        return "Do Not Disturb was turned on by another program; only it or the notification "
               "settings can turn it off.";
    const QDBusMessage reply =
        call(bus_, notifications, QStringLiteral("UnInhibit"), {QVariant::fromValue(*cookie_)});
    if (reply.type() == QDBusMessage::ErrorMessage)
        return "Plasma's notifications did not turn Do Not Disturb off: " +
               reply.errorMessage().toStdString();
    cookie_.reset();
    return std::nullopt;
}

}  // namespace qivra::platform
