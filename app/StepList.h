#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qivra::app {

// A fixed order of named steps, each holding the work parts of the
// application attach to it. The order is set once, where the phase is
// defined; a part adds its work to a step in one line without knowing the
// others. Main thread only.
class StepList {
public:
    explicit StepList(std::vector<std::string> names);

    // Runs after the work already on `step`; an unknown step throws.
    void add(const std::string& step, std::function<void()> work);
    // Runs before the work already on `step`.
    void addFirst(const std::string& step, std::function<void()> work);
    // Every step in order; a step without work passes.
    void run() const;
    std::vector<std::string> names() const;

private:
    struct Step {
        std::string name;
        std::vector<std::function<void()>> work;
    };
    Step& find(const std::string& name);

    std::vector<Step> steps_;
};

}  // namespace qivra::app
