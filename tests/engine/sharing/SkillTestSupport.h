#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/sharing/SkillManager.h"
#include "models/json/Iso8601.h"
#include "tests/engine/sharing/SharingTestSupport.h"
#include "tests/support/FailingHttp.h"

namespace qivra::testing {

// 2025-03-01T09:30:00Z, plus `fraction` (which stored dates must drop).
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(platform::Duration fraction = {}) : fraction_(fraction) {}
    platform::TimePoint now() const override {
        return *parseIso8601("2025-03-01T09:30:00Z") + fraction_;
    }

private:
    platform::Duration fraction_;
};

// A folder of its own per test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path path_;
};

inline Skill emptySkill(const std::string& id) {
    Skill skill;
    skill.id = id;
    skill.name = "Skill " + id;
    skill.description = "A test skill";
    skill.version = "1.0";
    skill.author = "Tester";
    skill.category = SkillCategory::productivity;
    skill.tags = {"test"};
    return skill;
}

inline std::string packageText(const Skill& skill) {
    return coding::encode(skill).dump(2);
}

}  // namespace qivra::testing
