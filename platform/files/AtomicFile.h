#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::platform {

// Replaces `file` with `bytes` so that a reader (or a crash) sees either the
// old content or the new one, never a mix: the bytes go to a temporary file
// in the same folder, which is flushed to disk, renamed over `file`, and then
// the folder itself is flushed so the rename survives a power cut. A new
// file gets mode 0600, an existing one keeps its mode. When `file` is a
// symbolic link, the file it leads to is replaced (in that file's folder) and
// the link stays. Throws std::system_error naming the file when any step
// fails; the old file is then left as it was and no temporary file stays
// behind.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`, or nothing when it cannot be read (missing,
// no access, a folder).
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace qivra::platform
