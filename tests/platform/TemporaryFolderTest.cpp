#include "platform/files/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

// Sets the temporary-folder variables for one case and puts them back.
class TemporaryVariables {
public:
    explicit TemporaryVariables(const std::map<std::string, std::string>& values) {
        for (const char* name : names) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~TemporaryVariables() {
        for (const char* name : names)
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* names[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
    std::map<std::string, std::string> saved_;
};

TEST(TemporaryFolder, TakesTheFirstVariableNamingAFolderElseTmp) {
    testing::TempFolder folder;
    const std::string here = folder.path().string();
    const std::string gone = here + "/gone";
    struct Case {
        std::map<std::string, std::string> variables;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "/tmp"},
        {{{"TMPDIR", here}}, here},
        {{{"TMPDIR", gone}}, "/tmp"},  // std::filesystem would throw here
        {{{"TMPDIR", gone}, {"TMP", here}}, here},
        {{{"TMPDIR", "relative"}, {"TEMPDIR", here}}, here},
        {{{"TMPDIR", ""}}, "/tmp"},
    };
    for (const auto& c : cases) {
        const TemporaryVariables set(c.variables);
        EXPECT_EQ(temporaryFolder(), c.expected)
            << (c.variables.empty() ? "none" : c.variables.begin()->second);
    }
}

}  // namespace
}  // namespace qivra::platform
