// The device's pilot key: 32 lowercase hexadecimal characters in "pilot.key", made once on the
// device. It is a credential: sent only inside request bodies, never shown or logged.
#pragma once

#include <string>

namespace vandrel {

struct PilotProfile {
    // The key, or empty when there is none. With create, a missing file is made first (owner
    // only, linked into place so two racing instances end with the same key). A file that is
    // there but does not hold exactly a key is never replaced.
    static std::string loadKey(bool create);
    // Makes a key file that other users could read or write the owner's only, as an ssh
    // client insists for its keys; true when it had to change something.
    static bool makeKeyOwnerOnly();
};

}  // namespace vandrel
