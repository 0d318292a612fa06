// Observation texts from arbitrary accessibility attributes: AX names in
// words, the derived texts, the dwell logic and pointer-help targets of any
// field values, and the observation reader over any simulated element tree.
// None may crash, and a password field's value never reaches an observation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "coach-agent/ResidentHelpResolver.h"
#include "coach-agent/VerbalGuideDwellState.h"
#include "engine/GlobalUIObservationReader.h"
#include "platform/accessibility/SecureElement.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPointerSynth.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/text/JsonNesting.h"

using namespace qivra;

namespace {

class FixedClock final : public platform::Clock {
public:
    platform::TimePoint now() const override { return {}; }
};

std::optional<std::string> field(const std::vector<std::string>& parts, std::size_t index) {
    if (index >= parts.size() || parts[index].empty()) return std::nullopt;
    return parts[index];
}

void checkTexts(const GlobalUIObservation& o) {
    (void)o.detailLines();
    (void)o.subroleLabel();
    VerbalGuideDwellState dwell;
    dwell.tick(o, {}, 1.0);
    dwell.tick(o, platform::TimePoint{} + std::chrono::seconds(2), 1.0);
    if (const auto target = ResidentHelpResolver::target(o))
        if (target->details.size() > 3) std::abort();
    if (o.value && platform::isSecureElement(o.role, o.subrole)) std::abort();
}

void fromFields(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\0', start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    const std::string words = humanizeAXName(parts[0]);
    // Only blanks are ever added.
    std::string squeezed;
    for (char c : words)
        if (c != ' ') squeezed += c;
    std::string expected;
    const std::string_view name = parts[0];
    const std::string_view rest = name.starts_with("AX") && name.size() > 2 ? name.substr(2) : name;
    for (char c : rest)
        if (c != ' ') expected += c;
    if (squeezed != expected) std::abort();

    GlobalUIObservation o;
    o.appName = parts[0];
    o.role = field(parts, 1).value_or("AXUIElement");
    o.subrole = field(parts, 2);
    o.title = field(parts, 3);
    o.elementDescription = field(parts, 4);
    o.identifier = field(parts, 5);
    o.help = field(parts, 6);
    o.windowTitle = field(parts, 7);
    for (std::size_t i = 8; i < parts.size() && o.path.size() < 6; ++i)
        o.path.push_back(parts[i]);
    checkTexts(o);
}

void fromTree(const std::string& text) {
    if (platform::jsonNestsDeeperThan(text, 64)) return;
    const auto tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) return;
    std::unique_ptr<platform::SimAccessibility> accessibility;
    try {
        accessibility = platform::SimAccessibility::fromFixture(
            {{"trusted", true},
             {"applications", {{{"pid", 7}, {"focused", "focus"}, {"windows", {tree}}}}}});
    } catch (const std::invalid_argument&) {
        return;
    }
    platform::SimWorkspace workspace;
    platform::RunningApplication application;
    application.pid = 7;
    application.localizedName = "Fuzzed";
    workspace.launch(application);
    platform::SimWindowServer windows;
    platform::SimWindow window;
    window.window = {1, "Fuzzed", 7, "Window", 0, std::nullopt, {0, 0, 4000, 4000}};
    windows.add(window);
    FixedClock clock;
    platform::SimPointerSynth pointer(clock);
    pointer.placePointer(platform::ScreenPoint{10, 10});
    platform::SteadyClock monotonic;
    GlobalUIObservationReader reader(
        {*accessibility, workspace, windows, pointer, clock, monotonic});
    if (const auto observed = reader.observeCurrentElement()) {
        if (observed->path.empty() || observed->path.size() > 6) std::abort();
        checkTexts(*observed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        fromFields(text);
    else
        fromTree(text);
    return 0;
}
