/*
 * Hashes the given bytes in one call to OpenSSL's EVP interface and spells each digest byte as two
 * characters from a table, high half first, so byte 0x3a comes out as "3a".
 */
#include "engine/net/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

namespace engine {

std::string Md5Hex(std::string_view utf8) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(utf8.data(), utf8.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5: digest failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

}  // namespace engine
