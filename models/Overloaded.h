#pragma once

namespace qivra {

// One visitor from several lambdas, for std::visit over a variant.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out: clang does not yet deduce an aggregate's arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace qivra
