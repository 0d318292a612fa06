#include "platform/linux/SecretServiceStore.h"

#include <string>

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

}  // namespace

SeamStatus SecretServiceStore::status() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (service == nullptr) {
        return {false, false, failureFrom(error, "be reached (no Secret Service)").message};
    }
    g_object_unref(service);
    return {true, true, {}};
}

SecretResult SecretServiceStore::read(std::string_view service, std::string_view account) {
    const std::string serviceText(service), accountText(account);
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(genericPasswordSchema(), nullptr, &error, "service",
                                    serviceText.c_str(), "account", accountText.c_str(), nullptr);
    if (error != nullptr) return failureFrom(error, "read the item");
    if (secret == nullptr) return SecretResult::missing();
    SecretResult result = SecretResult::found(secret);
    secret_password_free(secret);  // wipes the copy libsecret made
    return result;
}

SecretResult SecretServiceStore::store(std::string_view service, std::string_view account,
                                       std::string_view secret) {
    const std::string serviceText(service), accountText(account), secretText(secret);
    const std::string label = serviceText + " (" + accountText + ")";
    GError* error = nullptr;
    // libsecret updates an item with the same attributes instead of adding a
    // second one, so the old data is never deleted before the new is in.
    const gboolean stored = secret_password_store_sync(
        genericPasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secretText.c_str(),
        nullptr, &error, "service", serviceText.c_str(), "account", accountText.c_str(), nullptr);
    if (!stored) return failureFrom(error, "store the item");
    return SecretResult::done();
}

SecretResult SecretServiceStore::remove(std::string_view service, std::string_view account) {
    const std::string serviceText(service), accountText(account);
    GError* error = nullptr;
    const gboolean removed =
        secret_password_clear_sync(genericPasswordSchema(), nullptr, &error, "service",
                                   serviceText.c_str(), "account", accountText.c_str(), nullptr);
    if (error != nullptr) return failureFrom(error, "delete the item");
    return removed ? SecretResult::done() : SecretResult::missing();
}

}  // namespace qivra::platform
