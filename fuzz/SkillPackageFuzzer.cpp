// Reads arbitrary bytes as a skill package, installs it into a fixed store
// in a private skills folder and uninstalls it again. Nothing may appear,
// change or vanish beside the skills folder; a failed install leaves the
// store as it was; install then uninstall gives back the original records.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sharing/SkillManager.h"

namespace {

namespace fs = std::filesystem;
using namespace qivra;

void check(bool condition) {
    if (!condition) std::abort();
}

class NoNetwork final : public platform::HttpClient {
public:
    platform::HttpResponse send(const platform::HttpRequest&, std::stop_token) override {
        std::abort();
    }
};

class FixedClock final : public platform::Clock {
public:
    platform::TimePoint now() const override { return platform::TimePoint{}; }
};

DataStore fixedStore() {
    DataStore store;
    for (std::uint32_t id = 1; id <= 3; ++id) {
        store.actions.push_back({id, "command", "KeyboardShortcut", {}, std::nullopt});
        Shortcut shortcut;
        shortcut.id = id;
        shortcut.actions = {{id, true, std::nullopt, std::nullopt}};
        store.shortcuts.push_back(shortcut);
    }
    store.nextActionID = 2;  // lags behind its records
    store.nextShortcutID = 4294967290u;
    return store;
}

// Everything below `root`, outside its skills folder, by path and size.
std::string outside(const fs::path& root) {
    std::string listing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto relative = entry.path().lexically_relative(root).string();
        if (relative.starts_with("Skills")) continue;
        listing += relative + ":" +
                   (entry.is_regular_file() ? std::to_string(entry.file_size()) : "") + "\n";
    }
    return listing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DataStore original = fixedStore();
    static const fs::path root = [] {
        const fs::path folder =
            fs::temp_directory_path() / ("qivra-skill-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(folder / "neighbour");
        std::FILE* file = std::fopen((folder / "neighbour" / "keep.txt").c_str(), "w");
        std::fputs("keep", file);
        std::fclose(file);
        return folder;
    }();
    static const std::string before = outside(root);
    fs::remove_all(root / "Skills");

    FixedClock clock;
    NoNetwork http;
    const SkillManager manager({root / "Skills", clock, http, SkillCatalogue({})});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DataStore store = original;
    std::optional<ImportPreview> preview;
    try {
        preview = SkillManager::previewPackage(bytes);
    } catch (const std::exception&) {
    }
    std::optional<Skill> installed;
    try {
        installed = manager.installSkill(bytes, store, false);
    } catch (const std::exception&) {
        check(store == original);
    }
    // A package the preview refuses is never installed.
    check(preview || !installed);
    if (installed) {
        manager.uninstallSkill(installed->id, store);
        check(store.actions == original.actions && store.shortcuts == original.shortcuts &&
              store.launchers == original.launchers && store.contexts == original.contexts);
        check(store.nextActionID >= original.nextActionID);
    }
    check(outside(root) == before);
    return 0;
}
