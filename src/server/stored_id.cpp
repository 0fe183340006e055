/*
 * Hashes the secret with OpenSSL's one-shot SHA-256 and spells each digest byte as two hexadecimal
 * digits, high half first, so byte 10 becomes "0a".
 */
#include "server/stored_id.h"

#include <openssl/evp.h>

namespace vandrel {

std::string storedIdOf(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace vandrel
