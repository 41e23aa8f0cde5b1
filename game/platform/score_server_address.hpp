#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace velmaro {

// A score server's address, taken apart: "https://scores.example.org:8443".
struct score_server_address {
    std::string scheme; // "http" or "https"
    std::string host;   // a name or an IPv4 address, or an IPv6 address without its brackets
    std::uint16_t port = 0;

    // "scheme://host:port" with an IPv6 host in brackets.
    std::string origin() const;
    bool loopback() const;

    bool operator==(const score_server_address&) const = default;
};

// The address a player or a command line gave, when it is one the game talks to: http or
// https, a host, an optional port, an optional "/" and nothing more (no credentials, path,
// query or fragment). Plain http only to this machine (127.0.0.1, ::1, localhost): the player's
// token travels with every run. Otherwise the reason, naming the address.
std::variant<score_server_address, std::string> parse_score_server(std::string_view url);

} // namespace velmaro
