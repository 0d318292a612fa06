#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/GlobalUIObservation.h"

namespace qivra {

// The lower-cased identifiers of the product's own windows: its desktop-file
// id (the workspace's `ownBundleIdentifier`, when it has one),
// "com.halvane.qivrapro" and "com.halvane.qivrapro.dev".
std::set<std::string> productBundleIdentifiers(const std::optional<std::string>& ownDesktopId);

// Whether `observation` shows one of the product's own windows: its
// application's identifier (lower-cased) is in `productIdentifiers`, or its
// name contains "qivra" in any letter case.
bool observesProduct(const GlobalUIObservation& observation,
                     const std::set<std::string>& productIdentifiers);

}  // namespace qivra
