// Reads arbitrary bytes as each top-level record of the data model. A read
// may fail, but never crash or hang; a record that reads must write, read
// back, and write to the same JSON again.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "models/AnyCodable.h"
#include "models/EntityID.h"
#include "models/commands/Action.h"
#include "models/contexts/Context.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/shortcuts/Shortcut.h"
#include "models/store/DataStore.h"

namespace {

using qivra::Json;

template <class T>
void roundTrip(const Json& document) {
    T first;
    try {
        first = qivra::coding::decodeValue<T>(document);
    } catch (const qivra::DecodingError&) {
        return;
    }
    const Json written = qivra::coding::encode(first);
    // Reading our own output must succeed and be stable.
    const T second = qivra::coding::decodeValue<T>(Json::parse(written.dump()));
    if (qivra::coding::encode(second) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Json document;
    try {
        document = qivra::coding::parseJson(text);
    } catch (const qivra::DecodingError&) {
        return 0;
    }
    switch (data[0] % 12) {
        case 0:
            roundTrip<qivra::EntityID>(document);
            break;
        case 1:
            roundTrip<qivra::AnyCodable>(document);
            break;
        case 2:
            roundTrip<qivra::Action>(document);
            break;
        case 3:
            roundTrip<qivra::ActionReference>(document);
            break;
        case 4:
            roundTrip<qivra::Shortcut>(document);
            break;
        case 5:
            roundTrip<qivra::Context>(document);
            break;
        case 6:
            roundTrip<qivra::HotkeyTrigger>(document);
            break;
        case 7:
            roundTrip<qivra::Launcher>(document);
            break;
        case 8:
            roundTrip<qivra::QVMenu>(document);
            break;
        case 9:
            roundTrip<qivra::Palette>(document);
            break;
        case 10:
            roundTrip<qivra::Preferences>(document);
            break;
        case 11:
            roundTrip<qivra::DataStore>(document);
            break;
    }
    return 0;
}
