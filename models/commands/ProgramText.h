#pragma once

#include <string>
#include <vector>

namespace qivra {

// Implemented beside ActionPlugin by a plugin whose parameters hold program
// text. The plugin runner never puts a template's value ({{clipboard}},
// {{previousResult}}, {{date:…}}) into those parameters: it writes a
// reference to a read-only global (JavaScript) or an environment variable
// (a shell line, AppleScript) that holds the value, and hands the values to
// the plugin under `programTextValuesKey`, so a value can never become code.
class ProgramTextParameters {
public:
    enum class Language { javaScript, shell, appleScript };

    virtual ~ProgramTextParameters() = default;
    virtual std::vector<std::string> programTextKeys() const = 0;
    virtual Language programLanguage() const = 0;
};

// The parameter holding the values of the references: a dictionary from
// global or variable name to its text.
inline constexpr const char* programTextValuesKey = "_programTextValues";

}  // namespace qivra
