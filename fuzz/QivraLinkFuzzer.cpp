// Links come from any web page or program: whatever the text, reading it
// must never crash, a link must never act without its token, and what a
// link selects must reach a prompt without control characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/URLSchemeHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool acted = false;
    qivra::URLSchemeHandler handler(
        [](std::optional<std::string>, std::function<void(bool)> done) { done(false); });
    handler.resolveName = [&](const std::string& name) {
        return std::optional(qivra::URLSchemeHandler::RunTarget{qivra::EntityID(1), name});
    };
    handler.resolveID = [](qivra::EntityID id) {
        return std::optional(qivra::URLSchemeHandler::RunTarget{id, "shortcut"});
    };
    handler.onRunByID = [&](qivra::EntityID) { acted = true; };
    handler.onStart = handler.onStop = [&] { acted = true; };
    handler.onConfirmRun = [](const std::string& description, std::function<void(bool)> done) {
        for (const char c : description)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
        done(false);
    };
    handler.handle(text);
    if (acted) std::abort();  // no token is ever valid here, and every prompt is denied
    if (const auto link = qivra::parseQivraLink(text)) {
        if (text.size() > qivra::maxLinkBytes) std::abort();
    }
    return 0;
}
