/*
 * Makes players' tokens and the hashes stored in their place, both written as lowercase hex.
 */
#include "server/tokens.hpp"

#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace server {

namespace {

constexpr std::size_t token_bytes = 32;

std::string hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first: 0x3f becomes "3f".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xf]);
    }
    return out;
}

} // namespace

issued_token issue_token() {
    std::array<unsigned char, token_bytes> bytes{};
    // Without this check a failed generator could leave the zeroed array to become the token.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("tokens: the random number generator failed");
    }
    issued_token t;
    t.token = hex(bytes.data(), bytes.size());
    // The hash covers the 64 hex characters, not the 32 raw bytes, so hashing the token as a
    // player sends it gives the same value.
    t.hash = token_hash(t.token);
    return t;
}

std::string token_hash(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("tokens: SHA-256 failed");
    }
    return hex(digest.data(), length);
}

bool same_hash(std::string_view a, std::string_view b) {
    // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace server
