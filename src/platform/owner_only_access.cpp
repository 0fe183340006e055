/*
 * Builds an access list naming one user, taken from the process token, and judges existing lists
 * against it. Each construction step needs the one before, and ready_ is set last, so a failure
 * anywhere leaves attributes() null and keepsOthersOut() false.
 */
#include "platform/owner_only_access.h"

#include <aclapi.h>

namespace vandrel {

OwnerOnlyAccess::OwnerOnlyAccess() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    // This call only reports the size needed; if that stays zero, got is false.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.reset(new char[size]);
    const bool got = size > 0 && GetTokenInformation(token, TokenUser, user_.get(), size, &size);
    CloseHandle(token);
    if (!got) return;
    EXPLICIT_ACCESSW access {};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(user());
    if (SetEntriesInAclW(1, &access, nullptr, &acl_) != ERROR_SUCCESS) return;
    // Protected, so the folder's inheritable entries are not added to the list.
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl_, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return;
    attributes_.nLength = sizeof attributes_;
    // The attributes point into this object, so it must outlive the call that uses them.
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    ready_ = true;
}

OwnerOnlyAccess::~OwnerOnlyAccess() {
    if (acl_) LocalFree(acl_);
}

// The SID lies inside user_, which must be filled first and outlive the pointer.
PSID OwnerOnlyAccess::user() const { return reinterpret_cast<TOKEN_USER*>(user_.get())->User.Sid; }

bool OwnerOnlyAccess::keepsOthersOut(const ACL* list) const {
    if (!ready_ || list == nullptr) return false;  // no list at all lets everybody in
    char system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof system;
    if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize)) return false;
    // An empty list passes, since without entries it grants nobody access.
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(list), i, &entry)) return false;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType == ACCESS_DENIED_ACE_TYPE) continue;  // only narrows
        // An entry of another kind is not interpreted, so the list is refused.
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (!EqualSid(sid, user()) && !EqualSid(sid, system)) return false;
    }
    return true;
}

}  // namespace vandrel
