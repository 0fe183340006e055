// Regular files on Windows: the wide path opened without following a final reparse point
// (link or junction), then the handle asked whether it is a plain file on a disk, so a pipe,
// console, device or folder is never read or written.
#include "platform/regular_file.h"

#include <windows.h>
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include "platform/owner_only_access.h"

namespace vandrel {

namespace {

constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool isRegular(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info {};
    return GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & kNotRegular) == 0;
}

// The handle of the regular file, or INVALID_HANDLE_VALUE.
HANDLE openRegular(const std::filesystem::path& path, DWORD access, DWORD disposition, SECURITY_ATTRIBUTES* security) {
    if (path.empty()) return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES, kShareAll, security, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    if (!isRegular(file)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

std::FILE* openRegularFile(const std::filesystem::path& path, FileUse use, unsigned createMode) {
    const DWORD access = use == FileUse::Reading ? GENERIC_READ : use == FileUse::Appending ? FILE_APPEND_DATA : GENERIC_WRITE;
    const DWORD disposition = use == FileUse::Reading ? OPEN_EXISTING : OPEN_ALWAYS;
    OwnerOnlyAccess ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    if (use != FileUse::Reading && (createMode & 077) == 0) {
        if (!ownerOnly.ready()) return nullptr;  // never a private file readable by others
        security = ownerOnly.attributes();
    }
    HANDLE file = openRegular(path, access, disposition, security);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Emptied only now that it is known to be a regular file of its own.
    if (use == FileUse::Rewriting && !SetEndOfFile(file)) {
        CloseHandle(file);
        return nullptr;
    }
    const int flags = _O_BINARY | (use == FileUse::Reading     ? _O_RDONLY
                                   : use == FileUse::Appending ? _O_WRONLY | _O_APPEND
                                                               : _O_WRONLY);
    const int fd = _open_osfhandle(intptr_t(file), flags);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, use == FileUse::Reading ? "rb" : use == FileUse::Appending ? "ab" : "wb");
    if (stream == nullptr) _close(fd);  // closes the handle too
    return stream;
}

OwnerOnly makeOwnerOnly(const std::filesystem::path& path) {
    OwnerOnlyAccess ownerOnly;
    if (!ownerOnly.ready()) return OwnerOnly::Failed;
    HANDLE file = openRegular(path, READ_CONTROL | WRITE_DAC, OPEN_EXISTING, nullptr);
    if (file == INVALID_HANDLE_VALUE) return OwnerOnly::Failed;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    OwnerOnly result = OwnerOnly::Failed;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                        &descriptor) == ERROR_SUCCESS) {
        if (ownerOnly.keepsOthersOut(list)) {
            result = OwnerOnly::Already;
        } else if (SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, ownerOnly.list(), nullptr) == ERROR_SUCCESS) {
            // Asked again: a file system that cannot hold the list may take it without a word.
            LocalFree(descriptor);
            descriptor = nullptr;
            if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                                &descriptor) == ERROR_SUCCESS &&
                ownerOnly.keepsOthersOut(list))
                result = OwnerOnly::Tightened;
        }
        if (descriptor != nullptr) LocalFree(descriptor);
    }
    CloseHandle(file);
    return result;
}

}  // namespace vandrel
