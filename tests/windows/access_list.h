// Who a file's access list lets in, for the Windows tests of private files.
#pragma once

#include <windows.h>
#include <aclapi.h>

#include <filesystem>

namespace vandrel::test {

struct LetIn {
    bool user = false;    // the user this process runs as
    bool others = false;  // anybody but that user and the system itself (which every file on
                          // the system's own drives lets in, whatever its list says)
};

inline LetIn letInBy(const std::filesystem::path& path) {
    LetIn letIn;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        letIn.others = true;  // unknown: counted as open
        return letIn;
    }
    HANDLE token = nullptr;
    char user[256];
    DWORD size = sizeof user;
    const bool userKnown = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
                           GetTokenInformation(token, TokenUser, user, size, &size);
    if (token) CloseHandle(token);
    char system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize);
    letIn.others = list == nullptr || !userKnown;  // no list at all lets everybody in
    for (DWORD i = 0; list != nullptr && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        PSID sid = &allowed->SidStart;
        if (userKnown && EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user)->User.Sid)) letIn.user = true;
        else if (!EqualSid(sid, system)) letIn.others = true;
    }
    LocalFree(descriptor);
    return letIn;
}

inline bool othersLetIn(const std::filesystem::path& path) { return letInBy(path).others; }

}  // namespace vandrel::test
