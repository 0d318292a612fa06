#pragma once

#include <string>
#include <string_view>

#include "platform/workspace/Workspace.h"

namespace qivra::editor {

// The one source of addresses into the online manual. The host is a build
// setting (QIVRA_MANUAL_HOST); the path and the anchors are fixed. Main
// thread.
namespace ManualLinks {

inline constexpr std::string_view installationAnchor = "2-installation--setup";
inline constexpr std::string_view aiCoachAnchor = "3-three-steps-to-your-ai-coach";

// https://<host>/manual/qivra-pro
const std::string& base();
// https://<host>/: the product's page, where copies outside a package
// manager get their updates.
const std::string& productPage();
// The base with its fragment set to `anchor` (characters a fragment may not
// hold percent-encoded); the empty anchor gives the base and a lone "#".
std::string chapter(std::string_view anchor);
// The product's page and the domain it is on, shown as the link's title.
const std::string& productPage();
const std::string& productDomain();
// Hands `url` to the user's browser; the outcome is not reported.
void open(platform::Workspace& workspace, const std::string& url);
void openInstallationAndAI(platform::Workspace& workspace);

const std::string& general();
const std::string& shortcuts();
const std::string& actions();
const std::string& triggers();
const std::string& contexts();
const std::string& menus();
const std::string& palettes();
const std::string& log();
const std::string& permissions();
const std::string& mcp();
const std::string& speech();
// The installation chapter, which covers setting up the coach.
const std::string& aiCoach();

}  // namespace ManualLinks

}  // namespace qivra::editor
