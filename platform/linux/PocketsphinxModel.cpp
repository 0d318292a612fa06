#include "platform/linux/PocketsphinxModel.h"

namespace qivra::platform {

bool pocketsphinxSupports(const std::string& language) {
    return language == "en-US";
}

bool pocketsphinxModelInstalled(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "en-us", error) &&
           std::filesystem::is_regular_file(folder / "en-us.lm.bin", error) &&
           std::filesystem::is_regular_file(folder / "cmudict-en-us.dict", error);
}

std::string pocketsphinxUnavailableReason(const std::filesystem::path& folder,
                                          const std::string& language) {
    if (!pocketsphinxSupports(language))
        return "Only US English (en-US) can be recognized on this computer.";
    if (!pocketsphinxModelInstalled(folder))
        return "The on-device speech model is not installed (Debian package pocketsphinx-en-us).";
    return {};
}

}  // namespace qivra::platform
