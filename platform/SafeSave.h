#pragma once
#include <string>
#include <string_view>

namespace platform {

struct SaveResult {
    bool ok = false;
    bool opened = false; // the temporary file could be created (a later write, flush or rename failed)
    std::string error;   // what went wrong, with the path; empty when ok
};

// Writes a whole file so that it is either the new contents or untouched: a temporary file
// beside the target is written, flushed to disk and renamed over the target. On any failure
// (folder not writable, disk full) the old file stays whole and the temporary one is removed.
// An existing file keeps its permissions.
[[nodiscard]] SaveResult SaveFileSafely(const std::string& path, std::string_view contents);

} // namespace platform
