// A save of a 5,000-command store whose 500 HTTP request commands carry
// headers marked as kept in the keyring, against the same save with those
// commands holding no headers, in the same run, over the simulated keyring.
// A save is what the engine's save worker does before writing: the secret
// moves (on a copy of the store) and the encoding of the document.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

#include "bench/Timing.h"
#include "engine/SecretMigration.h"
#include "platform/sim/SimulatedSecretStore.h"

namespace qivra {
namespace {

DataStore generatedStore(bool markedHeaders) {
    DataStore store;
    for (std::uint32_t i = 1; i <= 5000; ++i) {
        if (i % 10 != 0) {
            store.actions.push_back(
                {store.nextAction(),
                 "Command " + std::to_string(i),
                 "KeyboardShortcut",
                 {{"text", "Hello {{clipboard}} " + std::to_string(i)}, {"delay", 0.05}},
                 std::nullopt});
            continue;
        }
        AnyCodableMap data{{"url", "https://api" + std::to_string(i % 50) + ".example.com/items"},
                           {"method", "POST"},
                           {"body", R"({"n": 1})"},
                           {"timeout", 30.0}};
        if (markedHeaders)
            data["headers"] = AnyCodable(
                R"({"Accept":"application/json","Authorization":"<keychain>","X-Api-Key":"<keychain>"})");
        store.actions.push_back({store.nextAction(), "Request " + std::to_string(i), "WebAPIAction",
                                 data, std::nullopt});
    }
    return store;
}

std::string savedDocument(const DataStore& store, platform::SecretStore& keyring) {
    plugins::AIActionKeyStore aiKeys(keyring);
    plugins::NetworkCredentialStore networkPasswords(keyring);
    plugins::WebAPIHeaderSecrets webApiHeaders(keyring);
    if (!std::any_of(store.actions.begin(), store.actions.end(), mayHoldMovableSecret))
        return store.encodeDocument();
    DataStore moved = store;
    moveSecretsToKeychain(moved, aiKeys, networkPasswords, webApiHeaders);
    return moved.encodeDocument();
}

void BM_SaveWithMarkedHeaders(benchmark::State& state) {
    const DataStore marked = generatedStore(true);
    const DataStore plain = generatedStore(false);
    platform::SimulatedSecretStore keyring;
    double markedSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        plainSeconds +=
            bench::secondsOf([&] { benchmark::DoNotOptimize(savedDocument(plain, keyring)); });
        markedSeconds +=
            bench::secondsOf([&] { benchmark::DoNotOptimize(savedDocument(marked, keyring)); });
    }
    state.counters["markedVsNoHeaders"] = markedSeconds / plainSeconds;
}
BENCHMARK(BM_SaveWithMarkedHeaders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra
