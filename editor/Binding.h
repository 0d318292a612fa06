#pragma once

#include <functional>

namespace qivra::editor {

// A two-way binding: what a control reads and how it writes back.
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};

}  // namespace qivra::editor
