#include "plugins/input-text-scripts/ScriptTemplateReferences.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/qt/QtJavaScriptRuntime.h"
#include "tests/support/QtTestApp.h"

namespace qivra::plugins {
namespace {

ReferencedProgram referenced(std::string_view program, const std::string& clipboard = "clip") {
    return referencingTemplates(program, [&](std::string_view inner) -> std::optional<std::string> {
        if (inner == "clipboard") return clipboard;
        if (inner == "previousResult") return std::string("prev");
        return "formatted " + std::string(inner.substr(5));
    });
}

TEST(ScriptTemplateReferencesTest, EachPlaceGetsItsOwnReference) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{{clipboard}}.length", "QIVRA_CLIPBOARD.length"},
        {"'a {{clipboard}} b'", "'a ' + QIVRA_CLIPBOARD + ' b'"},
        {"\"a {{clipboard}}\"", "\"a \" + QIVRA_CLIPBOARD + \"\""},
        {"`a {{clipboard}}`", "`a ${QIVRA_CLIPBOARD}`"},
        {"`${ {a: '{{previousResult}}'}.a }`", "`${ {a: '' + QIVRA_PREVIOUS_RESULT + ''}.a }`"},
        {"// {{clipboard}}\n{{clipboard}}", "// {{clipboard}}\nQIVRA_CLIPBOARD"},
        {"/* {{clipboard}} */ 'it\\'s {{clipboard}}'",
         "/* {{clipboard}} */ 'it\\'s ' + QIVRA_CLIPBOARD + ''"},
        {"{{unknown}} {{date:}}", "{{unknown}} {{date:}}"},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(referenced(program).text, expected) << program;
    const auto dates = referenced("[{{date:yyyy}}, {{date:MM}}, {{date:yyyy}}, {{clipboard}}]");
    EXPECT_EQ(dates.text, "[QIVRA_DATE_1, QIVRA_DATE_2, QIVRA_DATE_1, QIVRA_CLIPBOARD]");
    EXPECT_EQ(dates.globals,
              (std::vector<std::pair<std::string, std::string>>{{"QIVRA_DATE_1", "formatted yyyy"},
                                                                {"QIVRA_DATE_2", "formatted MM"},
                                                                {"QIVRA_CLIPBOARD", "clip"}}));
}

// Hostile clipboards come back as data in every place, run by the real engine.
TEST(ScriptTemplateReferencesTest, ValuesNeverBecomeCode) {
    testing::QtTestApp<QCoreApplication> qt;
    platform::QtJavaScriptRuntime runtime;
    for (const std::string hostile : {"\"); throw 1; (\"", "'); throw 1; ('", "`${this}`"})
        for (const std::string program :
             {"{{clipboard}}", "'{{clipboard}}'", "\"{{clipboard}}\"", "`{{clipboard}}`"}) {
            const auto rewritten = referenced(program, hostile);
            platform::JavaScriptGlobals globals;
            globals.constants = rewritten.globals;
            const auto outcome = runtime.evaluate(rewritten.text, globals, {});
            EXPECT_EQ(outcome.ending, platform::JavaScriptOutcome::Ending::finished)
                << program << " with " << hostile << ": " << outcome.exception;
            EXPECT_EQ(outcome.value, hostile) << program;
        }
}

}  // namespace
}  // namespace qivra::plugins
