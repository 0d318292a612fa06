#include "platform/linux/SecretServiceStore.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/SecretServiceSchema.h"

namespace qivra::platform {

const SecretSchema* genericPasswordSchema() {
    static const SecretSchema schema = {"com.halvane.qivra.GenericPassword",
                                        SECRET_SCHEMA_NONE,
                                        {
                                            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

namespace {

// Takes ownership of a GError and turns it into a user-facing failure. The
// messages come from D-Bus and the keyring and never contain item data.
SecretResult failureFrom(GError* error, const char* what) {
    std::string message = std::string("The system keyring could not ") + what + ": " +
                          (error != nullptr ? error->message : "unknown error") + ".";
    if (error != nullptr) g_error_free(error);
    return SecretResult::failure(std::move(message));
}

constexpr const char* serviceName = "org.freedesktop.secrets";
constexpr const char* servicePath = "/org/freedesktop/secrets";
constexpr const char* serviceInterface = "org.freedesktop.Secret.Service";

// One call on the session bus, bounded in time and ended early by
// `cancellable`; the reply, or nothing with `timedOut` telling a silent peer
// apart from an error.
GVariant* call(GDBusConnection* bus, GCancellable* cancellable, const char* path,
               const char* interface, const char* method, GVariant* arguments,
               const char* replyType, bool* timedOut = nullptr) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, serviceName, path, interface, method, arguments, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NONE, SecretServiceStore::callTimeoutMs, cancellable, &error);
    if (timedOut)
        *timedOut = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
    g_clear_error(&error);
    return reply;
}

// The object path of the default collection: "/" when there is none,
// nothing when the service did not say.
std::optional<std::string> defaultCollection(GDBusConnection* bus, GCancellable* cancellable,
                                             bool* timedOut) {
    GVariant* reply = call(bus, cancellable, servicePath, serviceInterface, "ReadAlias",
                           g_variant_new("(s)", "default"), "(o)", timedOut);
    if (reply == nullptr) return std::nullopt;
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string collection(path);
    g_variant_unref(reply);
    return collection;
}

}  // namespace

SecretServiceStore::SecretServiceStore() : abandoned_(g_cancellable_new()) {}

SecretServiceStore::~SecretServiceStore() {
    if (service_ != nullptr) g_object_unref(service_);
    if (bus_ != nullptr) g_object_unref(bus_);
    g_object_unref(abandoned_);
}

void SecretServiceStore::abandonCalls() {
    g_cancellable_cancel(abandoned_);
}

GDBusConnection* SecretServiceStore::bus() {
    std::lock_guard lock(mutex_);
    if (bus_ == nullptr) bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, abandoned_, nullptr);
    return bus_;
}

SecretService* SecretServiceStore::service(GError** error) {
    std::lock_guard lock(serviceMutex_);
    if (service_ == nullptr)
        service_ = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, abandoned_, error);
    return service_;
}

KeyringAccess SecretServiceStore::access() {
    GDBusConnection* const session = bus();
    if (session == nullptr) return KeyringAccess::absent;
    bool timedOut = false;
    // Asking the service starts it where the bus can; an error other than
    // a time-out means no keyring runs here.
    const auto collection = defaultCollection(session, abandoned_, &timedOut);
    if (!collection) return timedOut ? KeyringAccess::silent : KeyringAccess::absent;
    // No default collection yet: the first store makes one.
    if (*collection == "/") return KeyringAccess::open;
    GVariant* reply = call(
        session, abandoned_, collection->c_str(), "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), "(v)", &timedOut);
    if (reply == nullptr) return timedOut ? KeyringAccess::silent : KeyringAccess::absent;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool locked =
        g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return locked ? KeyringAccess::locked : KeyringAccess::open;
}

void SecretServiceStore::requestUnlock() {
    GDBusConnection* const session = bus();
    if (session == nullptr) return;
    const auto collection = defaultCollection(session, abandoned_, nullptr);
    if (!collection || *collection == "/") return;
    const gchar* paths[] = {collection->c_str(), nullptr};
    GVariant* reply = call(session, abandoned_, servicePath, serviceInterface, "Unlock",
                           g_variant_new("(^ao)", paths), "(aoo)");
    if (reply == nullptr) return;
    const gchar* prompt = nullptr;
    g_variant_get(reply, "(@ao&o)", nullptr, &prompt);
    // The prompt shows now; its answer arrives as a signal nobody waits
    // for: whoever needs the keyring asks again whether it is open.
    if (prompt != nullptr && std::string_view(prompt) != "/") {
        if (GVariant* shown = call(session, abandoned_, prompt, "org.freedesktop.Secret.Prompt",
                                   "Prompt", g_variant_new("(s)", ""), "()"))
            g_variant_unref(shown);
    }
    g_variant_unref(reply);
}

SeamStatus SecretServiceStore::status() {
    GError* error = nullptr;
    if (service(&error) == nullptr)
        return {false, false, failureFrom(error, "be reached (no Secret Service)").message};
    return {true, true, {}};
}

namespace {

// The attributes that find the item of `service` and `account`.
GHashTable* itemAttributes(const std::string& service, const std::string& account) {
    return secret_attributes_build(genericPasswordSchema(), "service", service.c_str(), "account",
                                   account.c_str(), nullptr);
}

}  // namespace

SecretResult SecretServiceStore::read(std::string_view service, std::string_view account) {
    GError* error = nullptr;
    SecretService* const keyring = this->service(&error);
    if (keyring == nullptr) return failureFrom(error, "read the item");
    GHashTable* attributes = itemAttributes(std::string(service), std::string(account));
    SecretValue* value = secret_service_lookup_sync(keyring, genericPasswordSchema(), attributes,
                                                    abandoned_, &error);
    g_hash_table_unref(attributes);
    if (error != nullptr) return failureFrom(error, "read the item");
    // An item whose data is not text is no password of ours.
    gchar* secret = value != nullptr ? secret_value_unref_to_password(value, nullptr) : nullptr;
    if (secret == nullptr) return SecretResult::missing();
    SecretResult result = SecretResult::found(secret);
    secret_password_free(secret);  // wipes the copy libsecret made
    return result;
}

SecretResult SecretServiceStore::store(std::string_view service, std::string_view account,
                                       std::string_view secret) {
    GError* error = nullptr;
    SecretService* const keyring = this->service(&error);
    if (keyring == nullptr) return failureFrom(error, "store the item");
    const std::string serviceText(service), accountText(account);
    const std::string label = serviceText + " (" + accountText + ")";
    GHashTable* attributes = itemAttributes(serviceText, accountText);
    SecretValue* value =
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    // The Secret Service updates an item with the same attributes instead of
    // adding a second one, so the old data is never deleted before the new
    // is in.
    const gboolean stored = secret_service_store_sync(keyring, genericPasswordSchema(), attributes,
                                                      SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                      value, abandoned_, &error);
    secret_value_unref(value);  // wipes its copy
    g_hash_table_unref(attributes);
    if (!stored) return failureFrom(error, "store the item");
    return SecretResult::done();
}

SecretResult SecretServiceStore::remove(std::string_view service, std::string_view account) {
    GError* error = nullptr;
    SecretService* const keyring = this->service(&error);
    if (keyring == nullptr) return failureFrom(error, "delete the item");
    GHashTable* attributes = itemAttributes(std::string(service), std::string(account));
    const gboolean removed =
        secret_service_clear_sync(keyring, genericPasswordSchema(), attributes, abandoned_, &error);
    g_hash_table_unref(attributes);
    if (error != nullptr) return failureFrom(error, "delete the item");
    return removed ? SecretResult::done() : SecretResult::missing();
}

}  // namespace qivra::platform
