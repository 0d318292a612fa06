#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace qivra::platform {

// What a program starts with. Before it runs, the runtime sets these
// globals in this order: `clipboard` (the text), `env` (an object holding
// `environment`), `console` (an object whose `log` is the log function),
// `log`, `setClipboard`, then each of `constants` as a read-only string.
// log(v) appends String(v), or "" for undefined, null or a value without a
// string form; setClipboard(v) makes String(v) ("" for undefined and null)
// the run's pending clipboard text, a later call replacing an earlier one.
struct JavaScriptGlobals {
    std::string clipboard;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::pair<std::string, std::string>> constants;
};

// How a program's run ended.
struct JavaScriptOutcome {
    enum class Ending { finished, threw, stopped, noContext };
    Ending ending = Ending::finished;
    // finished: the last expression's string form; nothing for undefined
    // and null.
    std::optional<std::string> value;
    // threw: the thrown value's string form ("Error: x").
    std::string exception;
    std::vector<std::string> log;
    std::optional<std::string> pendingClipboard;
};

// Evaluates JavaScript in a fresh context per run, with no host extensions,
// on the calling thread; a requested `stop` interrupts the program (an
// endless loop included), which ends as `stopped`. Callable from any
// thread, from several at once.
class JavaScriptRuntime {
public:
    virtual ~JavaScriptRuntime() = default;
    virtual JavaScriptOutcome evaluate(const std::string& program, const JavaScriptGlobals& globals,
                                       std::stop_token stop) = 0;
};

}  // namespace qivra::platform
