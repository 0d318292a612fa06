#pragma once

#include <string>
#include <vector>

#include "editor/coach-views/CanvasManager.h"

namespace qivra::testing {

// The text of every element of `canvas`, in order.
inline std::vector<std::string> canvasTexts(const editor::CanvasManager& canvas) {
    std::vector<std::string> texts;
    for (const auto& element : canvas.elements())
        texts.push_back(element.text);
    return texts;
}

}  // namespace qivra::testing
