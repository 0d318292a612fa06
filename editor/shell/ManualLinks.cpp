#include "editor/shell/ManualLinks.h"

#include <cstdio>

#ifndef QIVRA_MANUAL_HOST
#error "QIVRA_MANUAL_HOST names the manual's host; the build sets it"
#endif

namespace qivra::editor::ManualLinks {

namespace {

// RFC 3986: a fragment holds unreserved and sub-delimiter characters,
// ":", "@", "/" and "?"; everything else is percent-encoded.
bool allowedInFragment(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (char allowed : std::string_view("-._~!$&'()*+,;=:@/?"))
        if (c == static_cast<unsigned char>(allowed)) return true;
    return false;
}

std::string encodedFragment(std::string_view anchor) {
    std::string out;
    for (unsigned char c : anchor) {
        if (allowedInFragment(c)) {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

}  // namespace

const std::string& base() {
    static const std::string address =
        std::string("https://") + QIVRA_MANUAL_HOST + "/manual/qivra-pro";
    return address;
}

const std::string& productPage() {
    static const std::string address = std::string("https://") + QIVRA_MANUAL_HOST + "/";
    return address;
}

const std::string& productDomain() {
    static const std::string domain = QIVRA_MANUAL_HOST;
    return domain;
}

std::string chapter(std::string_view anchor) {
    return base() + "#" + encodedFragment(anchor);
}

void open(platform::Workspace& workspace, const std::string& url) {
    workspace.openURL(url);
}

void openInstallationAndAI(platform::Workspace& workspace) {
    open(workspace, aiCoach());
}

#define QIVRA_CHAPTER(member, anchor)                       \
    const std::string& member() {                           \
        static const std::string address = chapter(anchor); \
        return address;                                     \
    }

QIVRA_CHAPTER(general, "15-preferences--settings")
QIVRA_CHAPTER(shortcuts, "7-shortcuts")
QIVRA_CHAPTER(actions, "8-commands--the-30-things-qivra-can-do")
QIVRA_CHAPTER(triggers, "9-launchers--what-starts-a-shortcut")
QIVRA_CHAPTER(contexts, "10-contexts--where-shortcuts-are-active")
QIVRA_CHAPTER(menus, "11-custom-menus")
QIVRA_CHAPTER(palettes, "12-floating-palettes")
QIVRA_CHAPTER(log, "24-troubleshooting")
QIVRA_CHAPTER(permissions, "4-permissions--security")
QIVRA_CHAPTER(mcp, "18-ai--mcp-integration")
QIVRA_CHAPTER(speech, "19-speech--voice-control")
QIVRA_CHAPTER(aiCoach, installationAnchor)

#undef QIVRA_CHAPTER

}  // namespace qivra::editor::ManualLinks
