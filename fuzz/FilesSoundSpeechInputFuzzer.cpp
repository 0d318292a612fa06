// What the file, sound and speech commands read from stored parameters and
// from archives: the archive entry check, the command resolvers, the rate
// and duration readers and the wake-phrase normalisation. None may crash or
// read out of bounds; a resolved code stays in its range, a name the entry
// check accepts never leaves the folder, and normalised heard text is a
// fixed point of the normalisation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/files-system/file-operations/ArchiveEntryCheck.h"
#include "plugins/files-system/file-operations/FileOperationPlugin.h"
#include "plugins/files-system/sound/SoundPlugin.h"
#include "plugins/files-system/speech/SpeechPlugin.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            // Entries split at NUL: name, link target, name, …; the first byte
            // after the selector picks each entry's kind.
            using Kind = plugins::files::ArchiveEntry::Kind;
            std::vector<plugins::files::ArchiveEntry> entries;
            std::size_t start = 0;
            while (start < text.size() && entries.size() < 64) {
                const std::size_t cut = std::min(text.find('\0', start), text.size());
                const std::string piece = text.substr(start, cut - start);
                const auto kind = static_cast<Kind>(piece.empty() ? 0 : piece[0] % 5);
                const auto split = piece.find('>');
                entries.push_back({piece.substr(0, split), kind,
                                   split == std::string::npos ? "" : piece.substr(split + 1), 0});
                start = cut + 1;
            }
            const plugins::files::ArchiveEntryCheck check(entries);
            for (const auto& entry : entries) {
                if (!check.isSafe(entry)) continue;
                const auto components = plugins::files::safeEntryComponents(entry.name);
                if (!components) std::abort();
                for (const std::string& component : *components)
                    if (component.empty() || component == "." || component == "..") std::abort();
            }
            break;
        }
        case 1: {
            for (const AnyCodable& value :
                 {AnyCodable(text), AnyCodable(static_cast<std::int64_t>(size))}) {
                const AnyCodableMap parameters{{"subAction", value}, {"actionType", value},
                                               {"rate", value},      {"duration", value},
                                               {"timeout", value},   {"operation", value}};
                const auto code = plugins::FileOperationPlugin::resolvedActionType(parameters);
                if (code < 0 || code > 8) std::abort();
                plugins::SoundPlugin::resolvedActionType(parameters);
                plugins::SpeechPlugin::resolvedSubAction(parameters);
                plugins::SpeechPlugin::rateValue(parameters);
                plugins::SpeechPlugin::durationValue(parameters);
            }
            break;
        }
        case 2: {
            const std::string once = plugins::SpeechPlugin::normalizeWakeHeardText(text);
            if (plugins::SpeechPlugin::normalizeWakeHeardText(once) != once) std::abort();
            break;
        }
        default: {
            const auto cut = text.find('\0');
            plugins::SpeechPlugin::matchesWakePhrase(
                text.substr(0, cut), cut == std::string::npos ? "" : text.substr(cut + 1));
            plugins::SpeechPlugin::wakeContextualStrings(text);
            break;
        }
    }
    return 0;
}
