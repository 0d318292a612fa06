#include "platform/cli/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

namespace qivra::platform {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The word as typed that named `unknown` (Qt gives the name without its
// dashes and value).
std::string wordNaming(const std::vector<std::string>& words, const QString& unknown) {
    for (const auto& word : words) {
        if (word == "--") break;
        std::string_view name = word;
        if (!name.starts_with('-')) continue;
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (text(std::string(name.substr(0, name.find('=')))) == unknown) return word;
    }
    return "--" + unknown.toStdString();
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& words,
                         const std::vector<CommandLineOption>& options) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const auto& option : options)
        parser.addOption(QCommandLineOption(text(option.name), {}, text(option.valueName)));
    // Qt reads the first word as the program's name.
    QStringList arguments{QString()};
    for (const auto& word : words)
        arguments << text(word);
    if (!parser.parse(arguments)) {
        error_ = parser.errorText().toStdString();
        if (!parser.unknownOptionNames().isEmpty())
            unknownOption_ = wordNaming(words, parser.unknownOptionNames().front());
        return;
    }
    for (const auto& name : parser.optionNames())
        given_.push_back(name.toStdString());
    for (const auto& option : options)
        if (!option.valueName.empty() && parser.isSet(text(option.name)))
            values_.emplace_back(option.name, parser.value(text(option.name)).toStdString());
    for (const auto& word : parser.positionalArguments())
        positional_.push_back(word.toStdString());
}

bool CommandLine::has(std::string_view name) const {
    return std::find(given_.begin(), given_.end(), name) != given_.end();
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    const auto found = std::find_if(values_.begin(), values_.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

}  // namespace qivra::platform
