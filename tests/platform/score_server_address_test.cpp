#include "game/platform/score_server_address.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

using velmaro::parse_score_server;
using velmaro::score_server_address;

struct taken_case {
    const char* name;
    const char* url;
    const char* scheme;
    const char* host;
    int port;
    const char* origin;
};

class ServerAddressTaken : public ::testing::TestWithParam<taken_case> {};

TEST_P(ServerAddressTaken, IntoSchemeHostAndPort) {
    const taken_case& c = GetParam();
    const auto parsed = parse_score_server(c.url);
    ASSERT_TRUE(std::holds_alternative<score_server_address>(parsed))
        << std::get<std::string>(parsed);
    const auto& a = std::get<score_server_address>(parsed);
    EXPECT_EQ(a.scheme, c.scheme);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.origin(), c.origin);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ServerAddressTaken,
    ::testing::Values(taken_case{"loopback http with port", "http://127.0.0.1:8787", "http",
                                 "127.0.0.1", 8787, "http://127.0.0.1:8787"},
                      taken_case{"localhost with a slash", "http://localhost:9/", "http",
                                 "localhost", 9, "http://localhost:9"},
                      taken_case{"ipv6 loopback", "http://[::1]:8080", "http", "::1", 8080,
                                 "http://[::1]:8080"},
                      taken_case{"https default port", "https://Scores.Example.org", "https",
                                 "scores.example.org", 443, "https://scores.example.org:443"},
                      taken_case{"http default port", "HTTP://LOCALHOST", "http", "localhost", 80,
                                 "http://localhost:80"},
                      taken_case{"https ipv6", "https://[2001:db8::7]:65535", "https",
                                 "2001:db8::7", 65535, "https://[2001:db8::7]:65535"}),
    test_support::named_by<&taken_case::name>());

struct refused_case {
    const char* name;
    const char* url;
    const char* reason; // a part of the reason
};

class ServerAddressRefused : public ::testing::TestWithParam<refused_case> {};

TEST_P(ServerAddressRefused, WithAReasonNamingIt) {
    const refused_case& c = GetParam();
    const auto parsed = parse_score_server(c.url);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.url;
    const std::string& why = std::get<std::string>(parsed);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    if (*c.url != '\0') {
        EXPECT_NE(why.find(c.url), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ServerAddressRefused,
    ::testing::Values(
        refused_case{"empty", "", "empty"},
        refused_case{"no scheme", "127.0.0.1:8787", "no scheme"},
        refused_case{"file scheme", "file:///etc/passwd", "not http or https"},
        refused_case{"javascript scheme", "javascript://x", "not http or https"},
        refused_case{"ftp scheme", "ftp://localhost", "not http or https"},
        refused_case{"credentials", "https://me:secret@scores.example.org", "credentials"},
        refused_case{"plain http elsewhere", "http://scores.example.org", "use https"},
        refused_case{"plain http to a lan address", "http://192.168.1.5:8787", "use https"},
        refused_case{"loopback look-alike", "http://127.0.0.1.example.org", "use https"},
        refused_case{"a path", "https://scores.example.org/api", "path"},
        refused_case{"a query", "https://scores.example.org?x=1", "query"},
        refused_case{"port zero", "https://scores.example.org:0", "1 to 65535"},
        refused_case{"port too big", "https://scores.example.org:65536", "1 to 65535"},
        refused_case{"port not a number", "https://scores.example.org:80a", "not a number"},
        refused_case{"empty port", "https://scores.example.org:", "empty"},
        refused_case{"no host", "https://:443", "no host"},
        refused_case{"underscore host", "https://bad_host.org", "not a host name"},
        refused_case{"empty label", "https://a..org", "not a host name"},
        refused_case{"open ipv6", "http://[::1:8080", "closing"},
        refused_case{"ipv6 junk", "http://[::1]x", "after the IPv6 host"},
        refused_case{"space", "https://scores example.org", "space"},
        refused_case{"line break", "https://scores.example.org\r\nX: y", "control"}),
    test_support::named_by<&refused_case::name>());

} // namespace
