/*
 * Takes the text of a score server address apart into scheme, host and port, or produces a
 * sentence saying why it is refused. Parsing works from the outside in: size and characters,
 * scheme, whatever follows the authority, then host and port, and last the rule for plain http.
 * The first check that fails ends the parse, and later steps rely on what earlier ones
 * established. The host is stored in lower case, which the loopback test and comparison of two
 * addresses depend on.
 */
#include "game/platform/score_server_address.hpp"

#include <algorithm>
#include <cctype>

namespace velmaro {

namespace {

constexpr std::size_t most_url_chars = 2048;
constexpr std::size_t most_label_chars = 63;
constexpr std::size_t most_port_digits = 5;
constexpr unsigned most_port = 65535;
constexpr std::uint16_t http_port = 80;
constexpr std::uint16_t https_port = 443;

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_alnum(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A name of dot-separated labels of letters, digits and inner hyphens.
bool is_host_name(std::string_view host) {
    // Each pass checks one label. "a..b", ".a" and "a." all fail on an empty label; an IPv4
    // address passes as four labels of digits.
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = host.find('.', at);
        const std::string_view label =
            host.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        if (label.empty() || label.size() > most_label_chars || label.front() == '-' ||
            label.back() == '-' || !std::all_of(label.begin(), label.end(), [](char c) {
                return is_alnum(c) || c == '-';
            })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        at = dot + 1;
    }
}

bool is_ipv6_text(std::string_view host) {
    return host.find(':') != std::string_view::npos &&
           std::all_of(host.begin(), host.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
           });
}

} // namespace

std::string score_server_address::origin() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool score_server_address::loopback() const {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

std::variant<score_server_address, std::string> parse_score_server(std::string_view url) {
    // Built before the length check, so it is clipped here to keep the message bounded for
    // oversized input.
    const std::string quoted = "the score server address \"" +
                               std::string(url.substr(0, std::min(url.size(), most_url_chars))) +
                               "\"";
    if (url.empty()) {
        return std::string("the score server address is empty");
    }
    if (url.size() > most_url_chars) {
        return quoted + " is longer than " + std::to_string(most_url_chars) + " characters";
    }
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= ' ' || u >= 0x7f;
        })) {
        return quoted + " holds a space, a control or a non-ASCII character";
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) {
        return quoted + " has no scheme: it starts with http:// or https://";
    }
    score_server_address out;
    out.scheme = lower(url.substr(0, colon));
    if (out.scheme != "http" && out.scheme != "https") {
        return quoted + ": the scheme \"" + out.scheme + "\" is not http or https";
    }
    std::string_view rest = url.substr(colon + 3);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    if (end != std::string_view::npos && rest.substr(end) != "/") {
        return quoted + ": an address is the server's root; the path, query or fragment \"" +
               std::string(rest.substr(end)) + "\" is not taken";
    }
    // Must come before the split at ':', or "user:pw@host" would be reported as host "user" with a
    // bad port.
    if (authority.find('@') != std::string_view::npos) {
        return quoted + " carries credentials; the game sends its own token";
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return quoted + ": the IPv6 host has no closing ]";
        }
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return quoted + ": \"" + std::string(after) + "\" after the IPv6 host";
        }
        // What follows the bracket is empty or starts with ':' by now, so dropping one character
        // is valid.
        port = after.empty() ? after : after.substr(1);
        if (!is_ipv6_text(host)) {
            return quoted + ": \"" + std::string(host) + "\" is not an IPv6 address";
        }
        if (!after.empty() && port.empty()) {
            return quoted + ": the port after ':' is empty";
        }
    } else {
        // Splits at the first colon: "a.org:80:90" fails on port "80:90", and an unbracketed "::1"
        // ends up with no host.
        const std::size_t port_colon = authority.find(':');
        if (port_colon != std::string_view::npos) {
            host = authority.substr(0, port_colon);
            port = authority.substr(port_colon + 1);
            if (port.empty()) {
                return quoted + ": the port after ':' is empty";
            }
        }
        if (host.empty()) {
            return quoted + " has no host";
        }
        if (!is_host_name(host)) {
            return quoted + ": \"" + std::string(host) + "\" is not a host name";
        }
    }
    out.host = lower(host);
    out.port = out.scheme == "https" ? https_port : http_port;
    if (!port.empty()) {
        // Five digits reach 99999 at most, so std::stoul below can neither throw nor overflow.
        if (port.size() > most_port_digits || !std::all_of(port.begin(), port.end(), is_digit)) {
            return quoted + ": the port \"" + std::string(port) + "\" is not a number";
        }
        const unsigned n = static_cast<unsigned>(std::stoul(std::string(port)));
        // Checked before narrowing to 16 bits, where 65536 would turn into 0.
        if (n == 0 || n > most_port) {
            return quoted + ": the port " + std::string(port) + " is not 1 to 65535";
        }
        out.port = static_cast<std::uint16_t>(n);
    }
    if (out.scheme == "http" && !out.loopback()) {
        return quoted + ": plain http carries the player's token unprotected, so it goes only "
                        "to this machine (127.0.0.1, ::1, localhost); use https";
    }
    return out;
}

} // namespace velmaro
