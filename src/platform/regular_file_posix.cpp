// Regular files on POSIX: O_NOFOLLOW and O_NONBLOCK at the open, fstat on what was opened.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

int openFlags(FileUse use) {
    switch (use) {
        case FileUse::Reading: return O_RDONLY;
        case FileUse::Appending: return O_WRONLY | O_CREAT | O_APPEND;
        case FileUse::Rewriting: return O_WRONLY | O_CREAT;
    }
    return O_RDONLY;
}

// O_NONBLOCK keeps the open itself from waiting on a FIFO or device; O_NOFOLLOW refuses a
// final link. What was opened is then asked, not the path, so nothing can be swapped in
// between.
int openRegular(const std::filesystem::path& path, FileUse use, unsigned createMode) {
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), openFlags(use) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode_t(createMode));
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Emptied only now that it is known to be a regular file of its own.
    if (use == FileUse::Rewriting && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::FILE* openRegularFile(const std::filesystem::path& path, FileUse use, unsigned createMode) {
    const int fd = openRegular(path, use, createMode);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, use == FileUse::Reading ? "rb" : use == FileUse::Appending ? "ab" : "wb");
    if (file == nullptr) ::close(fd);
    return file;
}

OwnerOnly makeOwnerOnly(const std::filesystem::path& path) {
    const int fd = openRegular(path, FileUse::Reading, 0);
    if (fd < 0) return OwnerOnly::Failed;
    struct stat info {};
    OwnerOnly result = OwnerOnly::Failed;
    if (::fstat(fd, &info) == 0) {
        if ((info.st_mode & 077) == 0) result = OwnerOnly::Already;
        else if (::fchmod(fd, 0600) == 0) result = OwnerOnly::Tightened;
    }
    ::close(fd);
    return result;
}

}  // namespace vandrel
