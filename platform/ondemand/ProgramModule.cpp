#include "platform/ondemand/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace qivra::platform {

void* ProgramModule::find(const char* symbol) {
    std::lock_guard lock(loading_);
    if (!handle_) {
        // Beside the program in a build tree; in its private library folder
        // once installed.
        std::error_code error;
        const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        auto file = folder / fileName_;
        if (!std::filesystem::exists(file, error))
            file = folder / QIVRA_MODULE_FOLDER_FROM_PROGRAM / fileName_;
        handle_ = dlopen(file.c_str(), RTLD_LAZY | RTLD_GLOBAL);
        if (!handle_) throw std::runtime_error("cannot load " + fileName_ + ": " + dlerror());
    }
    void* entry = dlsym(handle_, symbol);
    if (!entry) throw std::runtime_error(fileName_ + " lacks " + symbol);
    return entry;
}

}  // namespace qivra::platform
