// Model replies and manuals are outside input: formatting a reply and
// choosing a manual excerpt must end, without a crash or a runaway pattern,
// whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "coach/core/CoachMessageFormatting.h"
#include "coach/core/CoachPromptBudget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            (void)tovira::CoachMessageFormatting::normalize(text);
            break;
        case 1:
            (void)tovira::CoachMessageFormatting::parseProceduralContent(text);
            break;
        case 2:
            (void)tovira::CoachMessageFormatting::cleanDisplayMarkdown(text);
            break;
        default: {
            // The first line is the question, the rest the manual.
            const auto split = text.find('\n');
            const auto question = text.substr(0, split);
            const auto manual =
                split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
            (void)tovira::CoachPromptBudget::relevantManualExcerpt(manual, question,
                                                                   data[0] < 128 ? 1500 : 24000);
        }
    }
    return 0;
}
