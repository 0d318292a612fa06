// A burst of settings changes (100 values, as a settings window's reset or
// an import makes them) against QSettings written once per value, the way
// the settings were kept before, in the same run. Both include reading the
// file and the last write reaching the disk. Goal: the burst costs at most a
// tenth of the baseline, and the caller's setValue never waits for a write.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QSettings>
#include <filesystem>
#include <string>

#include "platform/qt/QtUserDefaults.h"

namespace {

namespace fs = std::filesystem;
using namespace qivra;

constexpr int burst = 100;

// A folder of its own for the run, removed afterwards.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "qivra-settings-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~Scratch() { fs::remove_all(folder); }
    fs::path folder;
};

void BM_QSettingsSyncPerValueBaseline(benchmark::State& state) {
    Scratch scratch;
    const QString file = QString::fromStdString((scratch.folder / "QivraPro.conf").string());
    for (auto _ : state) {
        QSettings settings(file, QSettings::IniFormat);
        for (int i = 0; i < burst; ++i) {
            settings.setValue(QString("key%1").arg(i), QString::number(state.iterations() + i));
            settings.sync();
        }
    }
}
BENCHMARK(BM_QSettingsSyncPerValueBaseline)->Unit(benchmark::kMillisecond);

void BM_UserDefaultsBurst(benchmark::State& state) {
    Scratch scratch;
    const fs::path file = scratch.folder / "QivraPro.conf";
    for (auto _ : state) {
        platform::QtUserDefaults defaults(file);
        for (int i = 0; i < burst; ++i)
            defaults.setValue("key" + std::to_string(i), state.iterations() + i);
    }  // the destructor writes what is pending
}
BENCHMARK(BM_UserDefaultsBurst)->Unit(benchmark::kMillisecond);

// What the caller waits for: the burst's setValue calls alone.
void BM_UserDefaultsBurstCallerSide(benchmark::State& state) {
    Scratch scratch;
    platform::QtUserDefaults defaults(scratch.folder / "QivraPro.conf");
    for (auto _ : state)
        for (int i = 0; i < burst; ++i)
            defaults.setValue("key" + std::to_string(i), state.iterations() + i);
}
BENCHMARK(BM_UserDefaultsBurstCallerSide)->Unit(benchmark::kMicrosecond);

}  // namespace
