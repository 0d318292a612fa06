#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// The two ways a script command runs: its typed text (1) or a file (2).
// Any other number is a mode nobody knows.
constexpr std::int64_t scriptTextMode = 1;
constexpr std::int64_t scriptFileMode = 2;

// The mode of a script command: a "subAction" named in `fileNames` or
// `textNames` (compared exactly), else the first non-zero integer of
// "actionType" and "Action", else the text mode.
std::int64_t scriptCommandMode(const AnyCodableMap& data,
                               std::initializer_list<std::string_view> fileNames,
                               std::initializer_list<std::string_view> textNames);

// The first of `keys` holding a non-blank text, trimmed, with a leading
// tilde expanded to the home folder; empty when none does.
std::string scriptFilePath(const AnyCodableMap& data, std::initializer_list<std::string_view> keys);

// Why `path` names no script file to run, or nothing when it does; the
// folder message ends with `chooseFile` ("Choose a text file with Browse…").
std::optional<std::string> scriptFileProblem(const std::string& path, std::string_view chooseFile);

}  // namespace qivra::plugins
