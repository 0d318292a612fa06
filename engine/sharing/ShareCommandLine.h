#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/sharing/ShareCommands.h"
#include "models/store/DataStore.h"

namespace qivra::share {

// A command line that does not fit its command; the usage follows it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one command; usage mistakes get the usage, other failures their text.
template <class Command>
ShareCommands::Outcome guarded(const Command& command) {
    try {
        return command();
    } catch (const UsageError& error) {
        return {ShareCommands::usageStatus, "",
                std::string(error.what()) + "\n" + ShareCommands::usage()};
    } catch (const std::exception& error) {
        return {1, "", std::string(error.what()) + "\n"};
    }
}

// The words of a command line, read by Qt's rules (platform::CommandLine):
// positional arguments, flags with values and switches. A flag of neither
// list, or one without its value, is a UsageError.
class Arguments {
public:
    Arguments(const std::vector<std::string>& words, const std::vector<std::string>& valueFlags,
              const std::vector<std::string>& switches);

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& flag) const { return flags_.contains(flag); }
    std::optional<std::string> value(const std::string& flag) const;
    // The flag's value; a UsageError naming `command` when it is missing.
    std::string required(const std::string& flag, const std::string& command) const;
    void allowOnly(std::initializer_list<std::string> flags) const;
    // Exactly `count` positional arguments (0: at least one).
    void expectCount(std::size_t count, const std::string& command) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> flags_;
};

// "3,4" as identifiers.
std::vector<EntityID> parseIdentifiers(const std::string& list);

// "Left out 2 references to records <source> did not carry.", or nothing
// when none were.
std::string droppedReferencesLine(std::int64_t count, const std::string& source);

// The store in the file; an empty store when `missingIsEmpty` and there is none.
DataStore readStore(const std::filesystem::path& file, bool missingIsEmpty);

// Writes the finished store as the application saves it, unless `inUse`
// says the running application owns it.
void writeStore(const std::filesystem::path& file, const DataStore& store,
                const std::function<bool(const std::filesystem::path&)>& inUse);

// The refusal of a store the running application owns.
inline constexpr const char* storeInUseText =
    "Qivra Pro is running: quit it first, or use Import in the editor.";

// Refuses a store the running application owns, before anything changes.
void checkStoreFree(const std::filesystem::path& file,
                    const std::function<bool(const std::filesystem::path&)>& inUse);

}  // namespace qivra::share
