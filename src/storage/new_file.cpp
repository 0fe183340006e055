/*
 * Writes a file under a temporary name and gives it its final name with link() only once write,
 * fsync and close have all succeeded. A hard link cannot cross file systems, so both paths must
 * lie on the same one.
 */
#include "storage/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vandrel {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted call is repeated; a partial write moves done forward and the loop sends
        // the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which here means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

bool writeNewFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                  const std::string& bytes) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the write failed.
    written = ::close(fd) == 0 && written;
    const bool linked = written && ::link(temporary.c_str(), target.c_str()) == 0;
    ::unlink(temporary.c_str());
    if (!linked) return false;
    // The new name is in place; a folder that cannot be flushed still holds it.
    syncFolder(target.parent_path());
    return true;
}

}  // namespace vandrel
