#include "platform/qt/QtSessionBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <algorithm>

namespace qivra::platform {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The a{sv} dictionary as JSON: texts, integers and Booleans; nothing for
// any other value, which the signature check then refuses.
std::optional<nlohmann::json> jsonOfVariant(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QString:
            return nlohmann::json(value.toString().toStdString());
        case QMetaType::Bool:
            return nlohmann::json(value.toBool());
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
            return nlohmann::json(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULongLong:
            return nlohmann::json(value.toULongLong());
        default:
            return std::nullopt;
    }
}

// The message's arguments as the signature's JSON form; nothing when they
// do not have that signature.
std::optional<nlohmann::json> argumentsOf(const QDBusMessage& message,
                                          const std::string& signature) {
    if (message.signature().toStdString() != signature) return std::nullopt;
    const auto arguments = message.arguments();
    if (signature.empty()) return nlohmann::json();
    if (signature == "s") return nlohmann::json(arguments.at(0).toString().toStdString());
    // a{sv}: QtDBus leaves the dictionary as a QDBusArgument to read.
    nlohmann::json object = nlohmann::json::object();
    const auto argument = arguments.at(0).value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QString key;
        QDBusVariant value;
        argument.beginMapEntry();
        argument >> key >> value;
        argument.endMapEntry();
        auto converted = jsonOfVariant(value.variant());
        if (!converted) return std::nullopt;
        object[key.toStdString()] = std::move(*converted);
    }
    argument.endMap();
    return object;
}

QVariantList variantsOf(const std::string& signature, const nlohmann::json& arguments) {
    if (signature == "s") return {qt(arguments.get<std::string>())};
    if (signature != "a{sv}") return {};
    QVariantMap map;
    for (const auto& [key, value] : arguments.items()) {
        if (value.is_string())
            map.insert(qt(key), qt(value.get<std::string>()));
        else if (value.is_boolean())
            map.insert(qt(key), value.get<bool>());
        else if (value.is_number_unsigned())
            map.insert(qt(key), QVariant::fromValue<qulonglong>(value.get<std::uint64_t>()));
        else if (value.is_number_integer())
            map.insert(qt(key), QVariant::fromValue<qlonglong>(value.get<std::int64_t>()));
    }
    return {map};
}

}  // namespace

// The services of one object path. QtDBus may call it off the main thread:
// each call is answered from the main thread.
class QtBusObject final : public QDBusVirtualObject {
public:
    struct Service {
        std::vector<BusMethod> methods;
        SessionBus::MethodHandler handler;
    };
    std::map<std::string, Service> services;  // by interface

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QPointer<QtBusObject> self(this);
        QDBusConnection replyTo = connection;
        QMetaObject::invokeMethod(
            qApp,
            [self, message, replyTo] {
                if (self) self->answer(message, replyTo);
            },
            Qt::QueuedConnection);
        return true;
    }

    QString introspect(const QString&) const override {
        QString xml;
        for (const auto& [interface, service] : services) {
            xml += "<interface name=\"" + qt(interface) + "\">";
            for (const auto& method : service.methods) {
                xml += "<method name=\"" + qt(method.name) + "\">";
                if (method.signature == "s")
                    xml += "<arg name=\"text\" type=\"s\" direction=\"in\"/>";
                else if (method.signature == "a{sv}")
                    xml += "<arg name=\"parameters\" type=\"a{sv}\" direction=\"in\"/>";
                xml += "<arg name=\"answer\" type=\"s\" direction=\"out\"/></method>";
            }
            xml += "</interface>";
        }
        return xml;
    }

private:
    void answer(const QDBusMessage& message, QDBusConnection connection) const {
        const auto service = services.find(message.interface().toStdString());
        const std::string method = message.member().toStdString();
        if (service == services.end()) {
            connection.send(
                message.createErrorReply(QDBusError::UnknownInterface, "No such interface."));
            return;
        }
        const auto& methods = service->second.methods;
        const auto known = std::find_if(methods.begin(), methods.end(),
                                        [&](const BusMethod& m) { return m.name == method; });
        if (known == methods.end()) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "No such method."));
            return;
        }
        const auto arguments = argumentsOf(message, known->signature);
        if (!arguments) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     "Arguments do not match the method."));
            return;
        }
        // Sending is safe from any thread.
        service->second.handler(method, *arguments, [message, connection](BusReply reply) {
            connection.send(reply.ok
                                ? message.createReply(qt(reply.text))
                                : message.createErrorReply(qt(reply.errorName), qt(reply.text)));
        });
    }
};

QtSessionBus::QtSessionBus() {
    // Qt's table of registered types is made on the first registration and
    // taken down at exit in the reverse order of making. Made here, before
    // the first use of the bus starts QtDBus's connection thread, it outlives
    // that thread, which may still decode a late message (the bus's greeting
    // signals) into QtDBus's types while the process exits.
    qRegisterMetaType<QDBusVariant>();
}

QtSessionBus::~QtSessionBus() {
    auto connection = QDBusConnection::sessionBus();
    for (const auto& [path, object] : objects_)
        connection.unregisterObject(qt(path));
}

SeamStatus QtSessionBus::status() const {
    if (QDBusConnection::sessionBus().isConnected()) return {true, true, {}};
    return {true, false, "The D-Bus session bus is not answering."};
}

bool QtSessionBus::requestName(const std::string& name) {
    auto* bus = QDBusConnection::sessionBus().interface();
    if (!bus) return false;
    const auto reply = bus->registerService(qt(name), QDBusConnectionInterface::DontQueueService,
                                            QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool QtSessionBus::hasOtherOwner(const std::string& name) const {
    const auto connection = QDBusConnection::sessionBus();
    auto* bus = connection.interface();
    if (!bus) return false;
    const auto owner = bus->serviceOwner(qt(name));
    return owner.isValid() && !owner.value().isEmpty() && owner.value() != connection.baseService();
}

void QtSessionBus::emitSignal(const std::string& path, const std::string& interface,
                              const std::string& member) {
    auto connection = QDBusConnection::sessionBus();
    connection.send(QDBusMessage::createSignal(qt(path), qt(interface), qt(member)));
    // A round trip after it: messages leave in order, so once its answer is
    // in, the signal is on the bus even if this process ends right away.
    if (auto* bus = connection.interface()) bus->isServiceRegistered(connection.baseService());
}

void QtSessionBus::subscribe(const std::string& interface, const std::string& member,
                             std::function<void()> handler) {
    const bool first = std::none_of(
        subscriptions_.begin(), subscriptions_.end(),
        [&](const Subscription& s) { return s.interface == interface && s.member == member; });
    subscriptions_.push_back({interface, member, std::move(handler)});
    // No sender and no path: every copy's signal arrives.
    if (first)
        QDBusConnection::sessionBus().connect({}, {}, qt(interface), qt(member), this,
                                              SLOT(receiveSignal(QDBusMessage)));
}

void QtSessionBus::receiveSignal(const QDBusMessage& message) {
    if (!message.arguments().isEmpty()) return;
    const auto subscriptions = subscriptions_;
    for (const auto& subscription : subscriptions) {
        if (qt(subscription.interface) == message.interface() &&
            qt(subscription.member) == message.member())
            subscription.handler();
    }
}

void QtSessionBus::serve(const std::string& path, const std::string& interface,
                         std::vector<BusMethod> methods, MethodHandler handler) {
    auto& object = objects_[path];
    if (!object) {
        object = std::make_unique<QtBusObject>();
        QDBusConnection::sessionBus().registerVirtualObject(qt(path), object.get());
    }
    object->services[interface] = {std::move(methods), std::move(handler)};
}

void QtSessionBus::call(const std::string& service, const std::string& path,
                        const std::string& interface, const std::string& method,
                        const std::string& signature, const nlohmann::json& arguments,
                        Respond onReply) {
    auto message = QDBusMessage::createMethodCall(qt(service), qt(path), qt(interface), qt(method));
    message.setArguments(variantsOf(signature, arguments));
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusMessage reply = finished->reply();
            if (reply.type() == QDBusMessage::ReplyMessage) {
                const auto values = reply.arguments();
                onReply(BusReply::success(
                    values.isEmpty() ? std::string() : values.at(0).toString().toStdString()));
            } else {
                onReply(BusReply::failure(reply.errorName().toStdString(),
                                          reply.errorMessage().toStdString()));
            }
        });
}

}  // namespace qivra::platform
