#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "editor/action-editors/SecretFieldModel.h"
#include "platform/secrets/SecretStore.h"

namespace qivra::editor {

// The write-only field of a cloud speech key kept in the keyring alone
// (service "com.halvane.qivrapro", `account`): saving stores the trimmed
// text, a blank field changes nothing, forgetting deletes the item. The key
// never reaches the field, the data file or a message. The keyring is asked
// where `offload` says (none: at once). Main thread only; `secrets` outlives
// the calls.
SecretFieldModel* makeSpeechKeyField(platform::SecretStore& secrets, const std::string& account,
                                     std::optional<SecretFieldModel::Offload> offload,
                                     QObject* parent);

}  // namespace qivra::editor
