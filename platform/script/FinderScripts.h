#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qivra::platform {

// A file-manager window's bounds as the window script writes them: the
// left, top, right and bottom edges in screen points.
struct FinderBounds {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    bool operator==(const FinderBounds&) const = default;
};

// What one file-manager window script asks for: show `folder`, in a new
// window or the front one, after closing every window, in a view (0 icon,
// 1 list, 2 column; anything else leaves it) and at bounds.
struct FinderWindowRequest {
    std::string folder;
    bool closeAll = false;
    bool newWindow = false;
    std::int64_t viewType = 3;
    std::optional<FinderBounds> bounds;
    bool operator==(const FinderWindowRequest&) const = default;

    // Only the folder: what any file manager can be asked for.
    bool plain() const;
};

// The script that carries out `request`, the folder written as a POSIX
// file literal (backslashes doubled, quotes escaped), one statement a line.
std::string finderWindowScript(const FinderWindowRequest& request);

// The request a finderWindowScript() carries; nothing for any other text,
// so a host that knows only these scripts recognises them exactly.
std::optional<FinderWindowRequest> finderWindowRequest(const std::string& script);

// The scripts that ask the file manager for its selection and its front
// window's folder, and for the front window's bounds.
extern const char* const finderSelectionScript;
extern const char* const finderFolderScript;
extern const char* const finderBoundsScript;

}  // namespace qivra::platform
