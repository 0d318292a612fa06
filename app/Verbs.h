#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Environment.h"
#include "platform/bus/SessionBus.h"

namespace qivra::app {

// One request a command-line verb (or a `qivra://` argument) sends to the
// running copy over the session bus.
struct VerbCall {
    std::string interface;
    std::string method;
    std::string signature;
    nlohmann::json arguments;
};

// What the command line asks: a call, something this program answers
// itself, or a usage error to print.
struct VerbRequest {
    enum class Local { none, help, version, mcpToken };
    std::optional<VerbCall> call;
    std::string usageError;
    Local local = Local::none;
};

// One verb as the help lists it: every verb parseVerb takes has one, and
// parseVerb refuses an argument that names none.
struct VerbUsage {
    std::string_view verb;
    std::string_view arguments;
    std::string_view summary;
};
std::span<const VerbUsage> verbUsages();

// `qivra-pro --help`: usage, the verbs, exit codes, the environment read
// and where the files are.
std::string helpText();

// Reads the command line by Qt's rules (platform::CommandLine): nothing when
// it is empty or starts with one of Qt's own options, so the application
// itself runs; one verb or one link, else a usage error. The run verbs take
// the run token from QIVRA_RUN_TOKEN, never from the command line, where
// other users' `ps` would read it.
std::optional<VerbRequest> parseVerb(const std::vector<std::string>& arguments,
                                     const platform::Environment& environment);

// The outcome to print: the dialog on standard output (status 0), else the
// error on standard error (status 1).
struct VerbResult {
    int status = 0;
    std::string out;
    std::string err;
};

// What a verb that talks to the running copy says when none runs.
inline constexpr const char* notRunning = "Qivra Pro is not running.";

// Sends `call` to the running copy. With none running, the verbs that only
// talk to it (--status, --stop, --list-shortcuts, --run, --run-id) answer
// `notRunning`,
// and the others first call `startApplication`, which answers whether a
// copy then owns the bus name. A bus error is never printed raw.
void runVerb(const VerbCall& call, platform::SessionBus& bus,
             const std::function<bool()>& startApplication, std::function<void(VerbResult)> done);

}  // namespace qivra::app
