#pragma once

#include <optional>
#include <string_view>

namespace qivra {

// What a request to the Zov Eziva asks for, when it can answer on the spot.
enum class MacGuideRequestKind {
    explainPointedControl,
    accessibilityPermission,
    screenRecording,
    verbalGuideSetup,
    speechInputSetup,
    clickPointedControl,
    saveGuideTrace,
};

// The first group of fixed phrases (in a fixed order) that the lower-cased
// request contains once "?" and "." are removed; a click phrase only when
// the request opens with it, so a question about clicking never clicks.
// Nothing sends it to the model. Pure; any text, valid UTF-8 or not.
std::optional<MacGuideRequestKind> classifyMacGuideRequest(std::string_view request);

}  // namespace qivra
