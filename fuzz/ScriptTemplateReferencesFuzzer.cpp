// A program's text is whatever a user or an imported bundle wrote: rewriting
// its templates into references (JavaScript, a shell line, AppleScript) must
// never crash or read out of bounds, and every value must stay out of the
// program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugins/input-text-scripts/ScriptTemplateReferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view program(reinterpret_cast<const char*>(data), size);
    const std::string marker = "\x01value-never-in-the-program\x01";
    const qivra::plugins::TemplateValues valueOf =
        [&](std::string_view) -> std::optional<std::string> { return marker; };
    for (const auto rewrite :
         {qivra::plugins::referencingTemplates, qivra::plugins::referencingShellTemplates,
          qivra::plugins::referencingAppleScriptTemplates}) {
        const auto rewritten = rewrite(program, valueOf);
        if (program.find(marker) == std::string_view::npos &&
            rewritten.text.find(marker) != std::string::npos)
            std::abort();
    }
    return 0;
}
