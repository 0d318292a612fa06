// What a UI-element command reads from its stored parameters and compares
// with other applications' texts, and the simulated desktop's element trees:
// none may crash, loop or read out of bounds. The slider fraction stays in
// 0…1, the wait within 0.1…60 s, and a tree either reads or is refused with
// std::invalid_argument.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/sim/SimAccessibility.h"
#include "platform/text/JsonNesting.h"
#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"
#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"
#include "plugins/apps-windows-ui/ui-elements/SliderControl.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            // The text as every kind of "value" and "timeout" a command may hold.
            double number = 0;
            if (text.size() >= sizeof number) std::memcpy(&number, text.data(), sizeof number);
            for (const AnyCodable& value : {AnyCodable(text), AnyCodable(number),
                                            AnyCodable(static_cast<std::int64_t>(size))}) {
                const AnyCodableMap parameters{{"value", value}, {"timeout", value}};
                const double f = plugins::SliderControl::fraction(
                    plugins::SliderControl::requestedSliderValue(parameters));
                if (!(f >= 0 && f <= 1)) std::abort();
                const double wait = plugins::InterfacePlugin::waitTimeout(parameters);
                if (!(wait >= 0.1 && wait <= 60)) std::abort();
                plugins::InterfacePlugin::desiredToggleState(parameters);
            }
            break;
        }
        case 1: {
            // A title against a label: split at the first NUL.
            const auto cut = text.find('\0');
            const std::string title = text.substr(0, cut);
            const std::string label = cut == std::string::npos ? "" : text.substr(cut + 1);
            plugins::queryVariants(title);
            plugins::textsMatch({label}, title);
            plugins::isCalculatorQuery(title);
            plugins::isOutputVolumeQuery(title);
            plugins::isFindQuery(title);
            break;
        }
        default: {
            if (platform::jsonNestsDeeperThan(text, 512)) return 0;
            const auto fixture = nlohmann::json::parse(text, nullptr, false);
            if (fixture.is_discarded()) return 0;
            try {
                const auto sim = platform::SimAccessibility::fromFixture(fixture);
                for (std::int32_t pid = 1; pid < 4; ++pid)
                    if (const auto app = sim->applicationElement(pid))
                        sim->elementAtPoint(app, {1, 1}, std::nullopt);
            } catch (const std::invalid_argument&) {
            } catch (const nlohmann::json::exception&) {
                std::abort();  // every malformed part must be named, not thrown by the reader
            }
        }
    }
    return 0;
}
