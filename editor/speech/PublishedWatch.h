#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Published.h"

namespace qivra::editor {

// Calls one function after any of the watched published properties has
// changed, until it is destroyed; a view model redraws from it. The
// properties must outlive the watch. Main thread only.
class PublishedWatch {
public:
    explicit PublishedWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
    ~PublishedWatch() {
        for (auto& stop : stops_)
            stop();
    }
    PublishedWatch(const PublishedWatch&) = delete;
    PublishedWatch& operator=(const PublishedWatch&) = delete;

    template <class... T>
    void watch(const Published<T>&... properties) {
        (add(properties), ...);
    }

private:
    template <class T>
    void add(const Published<T>& property) {
        auto& stream = property.stream();
        const auto id = stream.subscribe([this](const T&) { changed_(); });
        stops_.push_back([&stream, id] { stream.unsubscribe(id); });
    }

    std::function<void()> changed_;
    std::vector<std::function<void()>> stops_;
};

}  // namespace qivra::editor
