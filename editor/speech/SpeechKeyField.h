#pragma once

#include <QObject>
#include <string>

#include "editor/action-editors/SecretFieldModel.h"
#include "platform/secrets/SecretStore.h"

namespace qivra::editor {

// The write-only field of a cloud speech key kept in the keyring alone
// (service "com.halvane.qivrapro", `account`): saving stores the trimmed
// text, a blank field changes nothing, forgetting deletes the item. The key
// never reaches the field, the data file or a message. Main thread only.
SecretFieldModel* makeSpeechKeyField(platform::SecretStore& secrets, const std::string& account,
                                     QObject* parent);

}  // namespace qivra::editor
