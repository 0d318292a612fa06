#include "app/StepList.h"

#include <algorithm>
#include <stdexcept>

namespace qivra::app {

StepList::StepList(std::vector<std::string> names) {
    for (auto& name : names)
        steps_.push_back({std::move(name), {}});
}

StepList::Step& StepList::find(const std::string& name) {
    const auto found = std::find_if(steps_.begin(), steps_.end(),
                                    [&](const Step& step) { return step.name == name; });
    if (found == steps_.end()) throw std::logic_error("No application step named " + name);
    return *found;
}

void StepList::add(const std::string& step, std::function<void()> work) {
    find(step).work.push_back(std::move(work));
}

void StepList::addFirst(const std::string& step, std::function<void()> work) {
    auto& list = find(step).work;
    list.insert(list.begin(), std::move(work));
}

void StepList::run() const {
    for (const auto& step : steps_) {
        for (const auto& work : step.work)
            work();
    }
}

std::vector<std::string> StepList::names() const {
    std::vector<std::string> names;
    for (const auto& step : steps_)
        names.push_back(step.name);
    return names;
}

}  // namespace qivra::app
