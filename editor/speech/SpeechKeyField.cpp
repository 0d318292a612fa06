#include "editor/speech/SpeechKeyField.h"

#include "editor/speech/CloudSpeech.h"
#include "platform/text/Trim.h"

namespace qivra::editor {

namespace {

// What the binding reads while a key is stored; never the key.
constexpr const char* storedMarker = "keyring";

}  // namespace

SecretFieldModel* makeSpeechKeyField(platform::SecretStore& secrets, const std::string& account,
                                     QObject* parent) {
    Binding<std::string> stored{[&secrets, account] {
                                    return secrets.read(speechKeychainService, account).ok()
                                               ? std::string(storedMarker)
                                               : std::string();
                                },
                                // Only forgetting writes through here; a refused key is dropped,
                                // never kept in the clear.
                                [&secrets, account](const std::string& value) {
                                    if (value.empty())
                                        secrets.remove(speechKeychainService, account);
                                }};
    auto keep = [&secrets, account](const std::string& typed) {
        return secrets.store(speechKeychainService, account, platform::trimmedWhitespace(typed))
            .ok();
    };
    return new SecretFieldModel(
        std::move(stored), std::move(keep), storedMarker,
        {QObject::tr("Key saved — type a new key to replace it"), QObject::tr("API key"),
         QObject::tr("The keyring could not keep the key; nothing was saved.")},
        parent);
}

}  // namespace qivra::editor
