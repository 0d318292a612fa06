// Help requests, editor links, the manual manifest and help pages are
// outside input: classifying, parsing and stripping them must end without
// a crash or a read past the text, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "coach-agent/CoachManualLibrary.h"
#include "coach-agent/GuidedSetup.h"
#include "coach-agent/HelpBookText.h"
#include "coach-agent/LocalHelpClassifier.h"
#include "engine/EditorDeepLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            (void)qivra::parseLocalHelpRequest(text);
            break;
        case 1: {
            const std::vector<std::string_view> markers{" for ", " run ", " open "};
            if (const auto name = qivra::extractAppName(text, markers))
                (void)qivra::cleanAppName(*name);
            break;
        }
        case 2:
            (void)qivra::EditorDeepLinkCommand::from(text);
            break;
        case 3:
            (void)qivra::decodeManualManifest(text);
            break;
        default:
            (void)qivra::HelpBookText::strippedMarkup(text);
            break;
    }
    return 0;
}
