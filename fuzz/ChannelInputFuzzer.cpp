// The channels' other outside input: getUpdates bodies from the Bot API,
// ChannelStore.json as a user or another program left it, and the lines the
// Messages script prints. None may crash; a settings file that decodes must
// encode and decode to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/remote/ChannelStoreFile.h"
#include "engine/remote/IMessageRecords.h"
#include "engine/remote/TelegramUpdates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)qivra::telegram::parseUpdates(bytes, 0);
    std::optional<qivra::ChannelStore> store;
    try {
        store = qivra::ChannelStoreFile::decode(bytes);
    } catch (const qivra::DecodingError&) {
    }
    // Our own writing must read back, the same.
    if (store &&
        !(qivra::ChannelStoreFile::decode(qivra::ChannelStoreFile::encode(*store)) == *store))
        std::abort();
    qivra::imessage::HandledIds handled;
    for (const auto& record : qivra::imessage::parseRecords(bytes))
        (void)handled.insert(record.id);
    return 0;
}
