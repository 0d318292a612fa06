#pragma once

#include <mutex>
#include <string>

namespace qivra::platform {

// A module of this program, the shared object `fileName` beside its
// executable (or in the installed library folder), loaded when an entry is first asked for and kept
// to the end (the Qt libraries it maps cannot be unloaded). Its libraries join the global scope, as
// they would had the program linked them. Any thread.
class ProgramModule {
public:
    explicit ProgramModule(std::string fileName) : fileName_(std::move(fileName)) {}

    // The entry point `symbol`; throws std::runtime_error naming the module
    // and the loader's reason when it cannot be had.
    template <typename Function>
    Function& entry(const char* symbol) {
        return *reinterpret_cast<Function*>(find(symbol));
    }

private:
    void* find(const char* symbol);
    std::string fileName_;
    std::mutex loading_;
    void* handle_ = nullptr;
};

}  // namespace qivra::platform
