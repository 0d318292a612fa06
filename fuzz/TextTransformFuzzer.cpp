// A transform runs over whatever text a user selected or copied, with a
// pattern the user typed: no transform may crash or read out of bounds, and
// a failure is a TransformError with a sentence. A runaway pattern is ended
// by its stop token, as a stopped run ends it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/text/RegularExpression.h"
#include "plugins/input-text-scripts/TextTransforms.h"

using qivra::plugins::TextTransforms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto transform = TextTransforms::fromRaw(data[0] % TextTransforms::transformCount);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The pattern, then the replacement, then the text, separated by NUL.
    const auto first = rest.find('\0');
    const auto second = first == std::string_view::npos ? first : rest.find('\0', first + 1);
    const auto pattern = rest.substr(0, first);
    const auto replacement = first == std::string_view::npos
                                 ? std::string_view()
                                 : rest.substr(first + 1, second - first - 1);
    const auto text = second == std::string_view::npos ? rest : rest.substr(second + 1);

    std::stop_source stop;
    // Ends the transform after 200 ms unless it finished first.
    std::jthread watchdog([&stop](std::stop_token finished) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, finished, std::chrono::milliseconds(200), [] { return false; }) &&
            !finished.stop_requested())
            stop.request_stop();
    });
    try {
        (void)TextTransforms::apply(*transform, text, pattern, replacement, stop.get_token());
    } catch (const TextTransforms::TransformError&) {
    } catch (const qivra::platform::RegexStopped&) {
    }
    return 0;
}
