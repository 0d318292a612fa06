#include "editor/speech/SpeechKeyField.h"

#include <memory>

#include "editor/speech/CloudSpeech.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace {

// What the entry holds while a key is stored; never the key.
constexpr const char* storedMarker = "keyring";

}  // namespace

SecretFieldModel* makeSpeechKeyField(platform::SecretStore& secrets, const std::string& account,
                                     std::optional<SecretFieldModel::Offload> offload,
                                     QObject* parent) {
    // The keyring's answers as the field learns them, on the main thread; a
    // refused key is dropped here, never kept in the clear.
    auto entry = std::make_shared<std::string>();
    Binding<std::string> stored{[entry] { return *entry; },
                                [entry](const std::string& value) {
                                    *entry = value == storedMarker ? value : std::string();
                                }};
    SecretFieldModel::Keyring keyring{
        [&secrets, account](const std::string& typed) {
            return [&secrets, account, key = platform::trimmedWhitespace(typed)] {
                return secrets.store(speechKeychainService, account, key).ok();
            };
        },
        [&secrets, account] { return secrets.read(speechKeychainService, account); },
        [&secrets, account] { return !secrets.remove(speechKeychainService, account).isFailure(); },
        offload};
    return new SecretFieldModel(
        std::move(stored), std::move(keyring), storedMarker,
        {QObject::tr("Key saved — type a new key to replace it"), QObject::tr("API key"),
         QObject::tr("The keyring could not keep the key; nothing was saved.")},
        parent);
}

}  // namespace qivra::editor
