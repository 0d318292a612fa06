// Reads arbitrary bytes as each top-level record of the data model. A read
// may fail, but never crash or hang; a record that reads must write, read
// back, and write to the same JSON again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "models/AnyCodable.h"
#include "models/EntityID.h"
#include "models/channels/ChannelMessage.h"
#include "models/channels/ChannelStore.h"
#include "models/commands/Action.h"
#include "models/contexts/Context.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/shortcuts/Shortcut.h"
#include "models/skills/InstalledSkillRecord.h"
#include "models/skills/Skill.h"
#include "models/skills/SkillManifest.h"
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
    if constexpr (std::is_same_v<T, qivra::DataStore>) {
        // Record by record: every entry of each list is kept, read or
        // unread, and written back in its place.
        qivra::visitFields(first, [&](std::string_view key, const auto& field) {
            if constexpr (requires { field.unread(); }) {
                const Json& list = document.at(std::string(key));
                if (field.size() + field.unread().size() != list.size()) std::abort();
                for (const auto& entry : field.unread())
                    if (written.at(std::string(key)).at(entry.position) != list.at(entry.position))
                        std::abort();
            }
        });
    }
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
    switch (data[0] % 17) {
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
        case 12:
            roundTrip<qivra::ChannelStore>(document);
            break;
        case 13:
            roundTrip<qivra::ChannelMessage>(document);
            break;
        case 14:
            roundTrip<qivra::SkillManifest>(document);
            break;
        case 15:
            roundTrip<qivra::InstalledSkillRecord>(document);
            break;
        case 16:
            roundTrip<qivra::Skill>(document);
            break;
    }
    return 0;
}
