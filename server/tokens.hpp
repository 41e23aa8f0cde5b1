#pragma once

#include <string>
#include <string_view>

namespace server {

// A player's secret: 32 random bytes, handed out once as hex. Only its hash is stored.
struct issued_token {
    std::string token;
    std::string hash;
};

issued_token issue_token();
// The stored form of a token: SHA-256, as hex.
std::string token_hash(std::string_view token);
// Compares two hashes in time that does not depend on where they differ.
bool same_hash(std::string_view a, std::string_view b);

} // namespace server
