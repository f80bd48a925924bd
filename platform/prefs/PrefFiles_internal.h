#pragma once
// File steps the store's copy and its recovery share: each leaves either the old file or the
// whole new one in place, also when the process dies halfway.
#include <string>

namespace eng::prefs_internal {

// Syncs `from` to the device, renames it over `to` and syncs the folder that holds both.
// False with `error` when a step fails (`from` may then still be there).
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);
// Copies `from` to `to` through `to` + ".tmp" and ReplaceFile.
bool CopyFile(const std::string& from, const std::string& to, std::string& error);

}  // namespace eng::prefs_internal
