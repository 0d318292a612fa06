#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace qivra::platform {

// The system's own shortcuts program (a shortcuts application with a
// command-line runner). The runner starts it directly, never through a
// shell, with a shortcut's name as one argument of its own. Every call may
// block its thread until the program ends; call it off the main thread.
class SystemShortcutsRunner {
public:
    // Why the program could not be started, in words for the user.
    struct Failure {
        std::string description;
    };
    struct RunOutcome {
        int exitStatus = 0;
        // Raw bytes as the program wrote them; not necessarily UTF-8.
        std::string standardOutput;
        std::string standardError;
    };

    virtual ~SystemShortcutsRunner() = default;

    // Whether a shortcuts program exists here at all; without one every call
    // fails and the "shortcuts_" tools are not offered.
    virtual bool available() const = 0;

    // The program's list of shortcuts: its raw standard output.
    virtual std::variant<std::string, Failure> list() = 0;
    // Runs one shortcut to its end. `input` is its standard input followed
    // by end of file; without one it reads an empty /dev/null.
    virtual std::variant<RunOutcome, Failure> run(const std::string& name,
                                                  const std::optional<std::string>& input) = 0;
    // Runs one shortcut to its end, reading its input from `inputFile` when
    // given and writing its output as plain text into `outputFile`; the
    // outcome's standard output is then unused.
    virtual std::variant<RunOutcome, Failure> runWithFiles(
        const std::string& name, const std::filesystem::path& outputFile,
        const std::optional<std::filesystem::path>& inputFile) = 0;
    // Opens one shortcut for viewing without waiting; a failure to start.
    virtual std::optional<Failure> view(const std::string& name) = 0;
};

}  // namespace qivra::platform
