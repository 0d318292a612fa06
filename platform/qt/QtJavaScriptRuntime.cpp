#include "platform/qt/QtJavaScriptRuntime.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

namespace qivra::platform {

namespace {

// Installs the globals and keeps the run's log and pending clipboard text
// in a closure the program cannot reach; answers that closure's state.
constexpr const char* prelude = R"js(
(function (global, clipboardText, environment, constants) {
    "use strict";
    var lines = [];
    var pending = { set: false, text: "" };
    function stringForm(value) {
        if (value === undefined || value === null) return "";
        try { return String(value); } catch (e) { return ""; }
    }
    function log(value) { lines[lines.length] = stringForm(value); }
    global.clipboard = clipboardText;
    global.env = environment;
    global.console = { log: log };
    global.log = log;
    global.setClipboard = function (value) { pending.set = true; pending.text = stringForm(value); };
    var names = Object.keys(constants);
    for (var i = 0; i < names.length; ++i)
        Object.defineProperty(global, names[i],
                              { value: constants[names[i]], writable: false, configurable: false });
    return { lines: lines, pending: pending, stringForm: stringForm };
})
)js";

QString qt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QJSValue objectOf(QJSEngine& engine,
                  const std::vector<std::pair<std::string, std::string>>& pairs) {
    QJSValue object = engine.newObject();
    for (const auto& [name, value] : pairs)
        object.setProperty(qt(name), qt(value));
    return object;
}

}  // namespace

JavaScriptOutcome QtJavaScriptRuntime::evaluate(const std::string& program,
                                                const JavaScriptGlobals& globals,
                                                std::stop_token stop) {
    JavaScriptOutcome outcome;
    if (!QCoreApplication::instance()) {
        outcome.ending = JavaScriptOutcome::Ending::noContext;
        return outcome;
    }
    QJSEngine engine;
    // setInterrupted is the one engine call made from another thread.
    std::stop_callback interrupt(stop, [&engine] { engine.setInterrupted(true); });
    const QJSValue install = engine.evaluate(QString::fromUtf8(prelude));
    if (!install.isCallable()) {
        // A stop that came while the prelude ran interrupts it too: that is
        // a stopped run, not a context that could not be made.
        outcome.ending = stop.stop_requested() ? JavaScriptOutcome::Ending::stopped
                                               : JavaScriptOutcome::Ending::noContext;
        return outcome;
    }
    const QJSValue state =
        install.call({engine.globalObject(), qt(globals.clipboard),
                      objectOf(engine, globals.environment), objectOf(engine, globals.constants)});

    QStringList thrownTrace;
    const QJSValue result = engine.evaluate(qt(program), QString(), 1, &thrownTrace);
    const bool threw = !thrownTrace.isEmpty();
    auto read = [&](const QJSValue& value) { return utf8(value.toString()); };
    if (!stop.stop_requested()) {
        if (threw) {
            outcome.ending = JavaScriptOutcome::Ending::threw;
            outcome.exception = read(result);
        } else if (!result.isUndefined() && !result.isNull()) {
            outcome.value = read(state.property("stringForm").call({result}));
        }
    }
    // Reading the string form runs the program's own toString, which a stop
    // may interrupt too.
    if (stop.stop_requested()) {
        outcome.ending = JavaScriptOutcome::Ending::stopped;
        outcome.value.reset();
        return outcome;
    }
    const QJSValue lines = state.property("lines");
    const int count = lines.property("length").toInt();
    for (int i = 0; i < count; ++i)
        outcome.log.push_back(read(lines.property(static_cast<quint32>(i))));
    const QJSValue pending = state.property("pending");
    if (!threw && pending.property("set").toBool())
        outcome.pendingClipboard = read(pending.property("text"));
    return outcome;
}

}  // namespace qivra::platform
