#pragma once

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::testing {

// A command's parameter map behind a binding that counts its writes.
struct CountedData {
    ActionData data;
    int writes = 0;

    editor::DataBinding binding() {
        return {[this] { return data; },
                [this](ActionData value) {
                    data = std::move(value);
                    ++writes;
                }};
    }
};

}  // namespace qivra::testing
