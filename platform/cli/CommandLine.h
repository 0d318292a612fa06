#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// One option a program takes: its name without dashes and, when it takes a
// value, what the value is called (empty for a switch).
struct CommandLineOption {
    std::string name;
    std::string valueName;
};

// A command line read by Qt's rules (QCommandLineParser), so that every
// program of the product takes its words alike: "--name", "--name VALUE"
// and "--name=VALUE"; "-name" reads as "--name"; after "--" every word is
// positional.
class CommandLine {
public:
    // Reads `words`, the program's name not among them.
    CommandLine(const std::vector<std::string>& words,
                const std::vector<CommandLineOption>& options);

    // Empty when the words fit the options; else what is wrong, in Qt's words.
    const std::string& error() const { return error_; }
    // The first word that names no option, when that is what is wrong.
    const std::optional<std::string>& unknownOption() const { return unknownOption_; }
    // The options given, in their order, repeats kept.
    const std::vector<std::string>& given() const { return given_; }
    bool has(std::string_view name) const;
    // The value last given to `name`.
    std::optional<std::string> value(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::string error_;
    std::optional<std::string> unknownOption_;
    std::vector<std::string> given_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> positional_;
};

}  // namespace qivra::platform
