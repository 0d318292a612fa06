#include "platform/qt/QtUserDefaults.h"

#include <QSettings>
#include <QString>

namespace qivra::platform {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtUserDefaults::QtUserDefaults(const std::filesystem::path& file)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(file.string()),
                                            QSettings::IniFormat)) {}

QtUserDefaults::~QtUserDefaults() = default;

std::filesystem::path QtUserDefaults::fileIn(const AppPaths& paths) {
    return paths.settingsFolder() / "QivraPro.conf";
}

std::optional<nlohmann::json> QtUserDefaults::storedValue(std::string_view key) const {
    const QVariant stored = settings_->value(toQString(key));
    if (!stored.isValid()) return std::nullopt;
    const std::string text = stored.toString().toStdString();
    // A value edited by hand into something that is not JSON reads as text.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nlohmann::json(text);
    return parsed;
}

void QtUserDefaults::storeValue(std::string_view key, const nlohmann::json& value) {
    settings_->setValue(toQString(key), QString::fromStdString(value.dump()));
    settings_->sync();
}

void QtUserDefaults::removeValue(std::string_view key) {
    settings_->remove(toQString(key));
    settings_->sync();
}

std::unique_ptr<UserDefaults> makeUserDefaults(Backend backend, const AppPaths& paths) {
    if (backend == Backend::Simulated) return std::make_unique<InMemoryUserDefaults>();
    return std::make_unique<QtUserDefaults>(QtUserDefaults::fileIn(paths));
}

}  // namespace qivra::platform
