#pragma once

#include <filesystem>

namespace qivra::platform {

// Where the running program lies, with symbolic links resolved, and what
// that says about how it was installed.
struct InstallPlace {
    std::filesystem::path program;
    // Under /usr, /opt or ~/.local: installed where programs live, in place.
    bool installed = false;
    // Under /usr (not /usr/local) or /opt: a package manager put it there
    // and brings its updates.
    bool packageManaged = false;
    bool operator==(const InstallPlace&) const = default;
};

// `path` with its symbolic links resolved as far as it exists, else only
// normalised.
std::filesystem::path resolvedPath(const std::filesystem::path& path);
// Whether `path` lies strictly below `folder`, both resolved, comparing
// whole components.
bool liesBelow(const std::filesystem::path& path, const std::filesystem::path& folder);

// Tells `program` apart by whole path components (/usrx is not /usr), after
// resolving its symbolic links.
InstallPlace installPlaceOf(const std::filesystem::path& program,
                            const std::filesystem::path& home);

// The read-only files installed with `program` (the manual, the skill
// catalogue): PREFIX/share/qivra-pro for PREFIX/bin/program, or `buildData`,
// their copies in the build tree, for a program that lies in `buildTree`.
std::filesystem::path programDataFolder(const std::filesystem::path& program,
                                        const std::filesystem::path& buildTree,
                                        const std::filesystem::path& buildData);

// The running program's place. Any thread.
class InstallLocation {
public:
    virtual ~InstallLocation() = default;
    virtual InstallPlace place() const = 0;
};

}  // namespace qivra::platform
