#pragma once

#include <functional>
#include <utility>

namespace qivra::editor {

// A two-way binding: what a control reads and how it writes back.
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};

// One write through `binding`: the value as it reads now, with `change`.
template <class T, class Change>
void editBound(const Binding<T>& binding, Change&& change) {
    T edited = binding.get();
    std::forward<Change>(change)(edited);
    binding.set(std::move(edited));
}

}  // namespace qivra::editor
