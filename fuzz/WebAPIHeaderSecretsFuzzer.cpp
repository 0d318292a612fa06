// The URL and headers of HTTP request commands are typed by the user or come
// from imported files: moving their secret headers into the keyring and
// reading them back at run time must never crash, never leave a secret
// header in the clear while the keyring answers, never lose one while it
// does not, and a second move must change nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sim/SimulatedSecretStore.h"
#include "plugins/input-text-scripts/WebAPIHeaderSecrets.h"
#include "plugins/input-text-scripts/WebAPIPlugin.h"

using namespace qivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    // First byte: whether the keyring fails; then the URL up to a NUL, then the headers.
    const bool failing = (bytes[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const std::size_t split = rest.find('\0');
    const std::string url = rest.substr(0, split);
    const std::string headers = split == std::string::npos ? std::string() : rest.substr(split + 1);

    platform::SimulatedSecretStore keyring;
    keyring.setFailing(failing);
    plugins::WebAPIHeaderSecrets secrets(keyring);
    AnyCodableMap data;
    data["url"] = AnyCodable(url);
    data["headers"] = AnyCodable(headers);
    const AnyCodableMap before = data;

    const auto outcome = secrets.migrate(data);
    if (failing && (outcome.changed || data != before)) __builtin_trap();
    const bool typed = plugins::WebAPIHeaderSecrets::holdsTypedSecret(data);
    if (typed != outcome.keptInClear || (!failing && typed)) __builtin_trap();
    if (outcome.changed != (data != before)) __builtin_trap();

    const AnyCodableMap moved = data;
    const auto again = secrets.migrate(data);
    if (again.changed || data != moved) __builtin_trap();

    plugins::WebAPIPlugin plugin(nullptr, &keyring);
    if (plugin.execute(data, {}).isSuccess()) __builtin_trap();
    return 0;
}
