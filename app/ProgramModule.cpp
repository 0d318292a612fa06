#include "app/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace qivra::app {

void* ProgramModule::find(const char* symbol) {
    std::lock_guard lock(loading_);
    if (!handle_) {
        std::error_code error;
        const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        handle_ = dlopen((folder / fileName_).c_str(), RTLD_LAZY | RTLD_GLOBAL);
        if (!handle_) throw std::runtime_error("cannot load " + fileName_ + ": " + dlerror());
    }
    void* entry = dlsym(handle_, symbol);
    if (!entry) throw std::runtime_error(fileName_ + " lacks " + symbol);
    return entry;
}

}  // namespace qivra::app
