#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace qivra::platform {

// Debian's pocketsphinx-en-us model, and what can be said about recognizing
// with it without loading pocketsphinx: the folder holds "en-us" (acoustic
// model), "en-us.lm.bin" and "cmudict-en-us.dict".
inline constexpr const char* pocketsphinxModelFolder = "/usr/share/pocketsphinx/model/en-us";
// How long a recognition's final text may take after its audio ends.
inline constexpr std::chrono::seconds pocketsphinxFinalResultGrace{3};

bool pocketsphinxSupports(const std::string& language);
bool pocketsphinxModelInstalled(const std::filesystem::path& folder);
// Why `language` cannot be recognized with the model in `folder`; empty
// when it can.
std::string pocketsphinxUnavailableReason(const std::filesystem::path& folder,
                                          const std::string& language);

}  // namespace qivra::platform
