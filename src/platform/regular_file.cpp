#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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

// Up to `limit` bytes; false on a read error.
bool readUpTo(int fd, size_t limit, std::string& bytes) {
    char buffer[65536];
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    return true;
}

std::optional<std::string> readStart(const std::filesystem::path& path, size_t count) {
    const int fd = openRegular(path, FileUse::Reading, 0);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const bool ok = readUpTo(fd, count, bytes);
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace

std::FILE* openRegularFile(const std::filesystem::path& path, FileUse use, unsigned createMode) {
    const int fd = openRegular(path, use, createMode);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, use == FileUse::Reading ? "rb" : use == FileUse::Appending ? "ab" : "wb");
    if (file == nullptr) ::close(fd);
    return file;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    // One byte more than allowed tells a file at the limit from a longer one.
    const size_t count = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    std::optional<std::string> bytes = readStart(path, count);
    if (bytes && bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

std::optional<std::string> readRegularFileStart(const std::filesystem::path& path, size_t count) {
    return readStart(path, count);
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
