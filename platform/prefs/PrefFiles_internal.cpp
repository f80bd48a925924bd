/*
 * Puts a finished file in another's place by syncing its bytes before the rename, so that a power
 * cut cannot leave the final name on half-written contents. Copying first fills a temporary file,
 * then takes that same path.
 */
#include "platform/prefs/PrefFiles_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng::prefs_internal {
namespace {

bool Sync(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (!Sync(from, O_RDONLY)) {
        error = "cannot sync " + from + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        error = "cannot rename " + from + " to " + to + ": " + ec.message();
        return false;
    }
    // The rename itself lasts only once the folder's entry is on the device.
    const std::filesystem::path folder = std::filesystem::path(to).parent_path();
    // The result is ignored because the new file is already in place by now. A bare name such as
    // "prefs.db" has an empty parent path, so "." is synced instead.
    Sync(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error) {
    // Beside the target, so the rename stays within one file system, which it cannot cross.
    const std::string temporary = to + ".tmp";
    std::error_code ec;
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + from + " to " + temporary + ": " + ec.message();
        // This reuses ec, so the message has to be built first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    if (ReplaceFile(temporary, to, error)) return true;
    std::filesystem::remove(temporary, ec);
    return false;
}

}  // namespace eng::prefs_internal
