#pragma once

#include <filesystem>
#include <memory>

#include "platform/Backend.h"
#include "platform/paths/AppPaths.h"
#include "platform/settings/UserDefaults.h"

class QSettings;

namespace qivra::platform {

// User defaults in a QSettings file. Each value is kept as its JSON text, so
// its type survives the INI format (which reads every value back as text).
// Every change is flushed to disk at once.
class QtUserDefaults final : public UserDefaults {
public:
    explicit QtUserDefaults(const std::filesystem::path& file);
    ~QtUserDefaults() override;

    // The settings file of `paths`: "QivraPro.conf" in the settings folder.
    static std::filesystem::path fileIn(const AppPaths& paths);

protected:
    std::optional<nlohmann::json> storedValue(std::string_view key) const override;
    void storeValue(std::string_view key, const nlohmann::json& value) override;
    void removeValue(std::string_view key) override;

private:
    std::unique_ptr<QSettings> settings_;
};

// The user defaults of `backend`: in memory for the simulated platform,
// QSettings under `paths` for Linux.
std::unique_ptr<UserDefaults> makeUserDefaults(Backend backend, const AppPaths& paths);

}  // namespace qivra::platform
