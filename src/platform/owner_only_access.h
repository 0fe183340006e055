// Windows only: the access list that lets only the user this process runs as at a file, the
// counterpart of mode 0600, for files created private and for tightening a loose one.
#pragma once

#include <windows.h>

#include <memory>

namespace vandrel {

class OwnerOnlyAccess {
public:
    OwnerOnlyAccess();  // not ready when the process's user cannot be told
    OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
    OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;
    ~OwnerOnlyAccess();

    bool ready() const { return ready_; }
    // For CreateFileW: the file is created with the list; none when not ready.
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }
    PACL list() const { return acl_; }
    PSID user() const;
    // True when the list lets nobody in but this user and the system itself (which every file
    // on the system's own drives lets in, whatever its list says).
    bool keepsOthersOut(const ACL* list) const;

private:
    std::unique_ptr<char[]> user_;
    PACL acl_ = nullptr;
    SECURITY_DESCRIPTOR descriptor_ {};
    SECURITY_ATTRIBUTES attributes_ {};
    bool ready_ = false;
};

}  // namespace vandrel
