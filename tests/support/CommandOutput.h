#pragma once

#include <cstdio>
#include <string>

namespace qivra::testing {

// What a shell command prints on standard output, whole.
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (const std::size_t n = std::fread(buffer, 1, sizeof(buffer), pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace qivra::testing
