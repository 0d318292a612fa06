#include "platform/sim/SimTrash.h"

#include <system_error>

namespace qivra::platform {

SeamStatus SimTrash::status() const {
    return {true, true, {}};
}

std::optional<std::string> SimTrash::moveToTrash(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return "No item is at " + path + ".";
    std::lock_guard lock(mutex_);
    fs::create_directories(folder_, error);
    const std::string name = fs::path(path).filename().string();
    fs::path place = folder_ / name;
    for (int number = 2; fs::exists(fs::symlink_status(place, error)); ++number)
        place = folder_ / (name + " " + std::to_string(number));
    fs::rename(path, place, error);
    if (error) return error.message();
    trashed_.push_back(path);
    return std::nullopt;
}

std::optional<std::string> SimTrash::empty() {
    namespace fs = std::filesystem;
    std::lock_guard lock(mutex_);
    std::error_code error;
    std::vector<fs::path> items;
    for (fs::directory_iterator item(folder_, error), end; !error && item != end;
         item.increment(error))
        items.push_back(item->path());
    for (const fs::path& item : items)
        if (fs::remove_all(item, error); error) return error.message();
    return std::nullopt;
}

std::vector<std::string> SimTrash::trashed() const {
    std::lock_guard lock(mutex_);
    return trashed_;
}

}  // namespace qivra::platform
