#pragma once

#include <filesystem>

namespace qivra::platform {

// Where short-lived files go: the first of TMPDIR, TMP, TEMP and TEMPDIR
// that names an existing folder by an absolute path, else /tmp. Unlike
// std::filesystem::temp_directory_path it never throws: a variable naming a
// folder that is gone is passed over. Any thread.
std::filesystem::path temporaryFolder();

}  // namespace qivra::platform
