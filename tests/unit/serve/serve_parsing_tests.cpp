/*
 * Calls the address, token and request functions directly, with no client or server running, and
 * compares their answers with fixed expectations. The address tests turn text into an address and
 * port, decide which addresses need a token and name the ones that can be opened. The request
 * tests feed bytes to the parsers, which fill an HttpRequest and return a HeadStatus. Its fields
 * are checked only after a complete status.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "serve/http_request.h"
#include "serve/serve_address.h"

namespace ostrel::serve {
namespace {

// address and port are compared only when valid is true; refused cases leave them empty and 0.
struct AddressCase {
    const char* text;
    bool valid;
    const char* address;
    int port;
};

TEST(ServeAddress, PortAloneOrLiteralAddressWithPort) {
    const AddressCase cases[] = {
        {"8765", true, "127.0.0.1", 8765},
        {"127.0.0.1:80", true, "127.0.0.1", 80},
        {"0.0.0.0:8765", true, "0.0.0.0", 8765},
        {"[::1]:8765", true, "::1", 8765},
        {"192.168.1.5:65535", true, "192.168.1.5", 65535},
        {"0", false, "", 0},
        {"65536", false, "", 0},
        {"-1", false, "", 0},
        {"+80", false, "", 0},
        {"http", false, "", 0},
        {":8765", false, "", 0},
        {"example.org:8765", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"", false, "", 0},
    };
    for (const AddressCase& c : cases) {
        const auto parsed = parseServeAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->address, c.address) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
    }
}

TEST(ServeAddress, OnlyTheDefaultLoopbackAddressesGoWithoutToken) {
    EXPECT_FALSE(tokenRequired("127.0.0.1"));
    EXPECT_FALSE(tokenRequired("::1"));
    for (const char* named : {"127.0.0.2", "0.0.0.0", "192.168.1.5", "::"}) {
        EXPECT_TRUE(tokenRequired(named)) << named;
    }
}

// 0.0.0.0 and :: are no address another computer can open: the machine's
// own addresses stand in for them.
TEST(ServeAddress, ReachableAddressesNameTheInterfaces) {
    const std::vector<std::string> everywhere = reachableAddresses("0.0.0.0");
    EXPECT_NE(std::find(everywhere.begin(), everywhere.end(), "127.0.0.1"), everywhere.end());
    for (const std::string& address : everywhere) {
        // An IPv6 literal contains a colon and an IPv4 one does not, so this keeps the families
        // apart.
        EXPECT_EQ(address.find(':'), std::string::npos) << address;
        EXPECT_NE(address, "0.0.0.0");
    }
    for (const std::string& address : reachableAddresses("::")) {
        EXPECT_NE(address.find(':'), std::string::npos) << address;
        // rfind from position 0 returns 0 only for text that starts with fe80, the usual start of
        // a link-local address.
        EXPECT_NE(address.rfind("fe80", 0), 0u) << address;
        EXPECT_NE(address, "::");
    }
    EXPECT_EQ(reachableAddresses("192.168.1.5"), std::vector<std::string>{"192.168.1.5"});
    EXPECT_EQ(hostAndPort("::1", 80), "[::1]:80");
    EXPECT_EQ(hostAndPort("10.0.0.2", 8766), "10.0.0.2:8766");
}

TEST(ServeAddress, TokensAreLongAndFresh) {
    const std::string first = newToken();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_NE(first, newToken());
}

TEST(HttpRequest, ReadsPathTokenAndUpgrade) {
    HttpRequest request;
    ASSERT_EQ(parseRequestHead("GET /ws?token=a%2Bb&x=1 HTTP/1.1\r\nHost: h\r\n"
                               "Connection: Upgrade\r\nupgrade:  WebSocket \r\n\r\n",
                               request),
              HeadStatus::complete);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/ws");
    // The token is percent-decoded, a%2Bb to a+b, while the path further down keeps its %20 as
    // sent.
    EXPECT_EQ(request.token, "a+b");
    EXPECT_TRUE(request.websocket);

    // The request still holds the previous token and upgrade flag, so parsing has to clear them
    // for the checks below to pass.
    ASSERT_EQ(parseRequestHead("HEAD /skin/a%20b.png HTTP/1.0\r\n\r\n", request),
              HeadStatus::complete);
    EXPECT_EQ(request.path, "/skin/a%20b.png");
    EXPECT_EQ(request.token, "");
    EXPECT_FALSE(request.websocket);
}

TEST(HttpRequest, ReadsHostAndOriginAndTheLineAlone) {
    HttpRequest request;
    ASSERT_EQ(
        parseRequestHead("GET / HTTP/1.1\r\nhost: Example:80\r\nORIGIN: http://a\r\n\r\n", request),
        HeadStatus::complete);
    EXPECT_EQ(request.host, "Example:80");
    EXPECT_EQ(request.origin, "http://a");

    HttpRequest line;
    // Without its CRLF the line is incomplete; once that has come, the partial header after it
    // does not matter.
    EXPECT_EQ(parseRequestLine("GET /ws?token=t HTTP/1.1", line), HeadStatus::incomplete);
    ASSERT_EQ(parseRequestLine("GET /ws?token=t HTTP/1.1\r\nHo", line), HeadStatus::complete);
    EXPECT_EQ(line.path, "/ws");
    EXPECT_EQ(line.token, "t");
    EXPECT_EQ(parseRequestLine("GET\r\n", line), HeadStatus::malformed);
    // A line that reaches MAX_REQUEST_HEAD bytes without ending is too_large, so waiting for more
    // input has a limit.
    EXPECT_EQ(parseRequestLine(QByteArray(MAX_REQUEST_HEAD, 'x'), line), HeadStatus::too_large);
}

TEST(HttpRequest, IncompleteOversizedAndMalformedHeads) {
    HttpRequest request;
    EXPECT_EQ(parseRequestHead("GET / HTTP/1.1\r\nHost: h\r\n", request), HeadStatus::incomplete);
    // The 19 bytes before the filler put this head over the limit, and ending it properly does not
    // make it acceptable.
    const QByteArray long_head = "GET / HTTP/1.1\r\nX: " + QByteArray(MAX_REQUEST_HEAD, 'x');
    EXPECT_EQ(parseRequestHead(long_head, request), HeadStatus::too_large);
    EXPECT_EQ(parseRequestHead(long_head + "\r\n\r\n", request), HeadStatus::too_large);
    // In turn: no target, an absolute URL as target, a protocol other than HTTP, and two spaces
    // before the path.
    for (const char* bad : {"GET\r\n\r\n", "GET http://x/ HTTP/1.1\r\n\r\n", "GET / SPDY/3\r\n\r\n",
                            "GET  / HTTP/1.1\r\n\r\n"}) {
        EXPECT_EQ(parseRequestHead(bad, request), HeadStatus::malformed) << bad;
    }
}

TEST(HttpRequest, TokensCompareWhole) {
    EXPECT_TRUE(sameToken("abc", "abc"));
    EXPECT_FALSE(sameToken("abd", "abc"));
    EXPECT_FALSE(sameToken("ab", "abc"));
    EXPECT_FALSE(sameToken("abcd", "abc"));
    EXPECT_FALSE(sameToken("", "abc"));
}

}  // namespace
}  // namespace ostrel::serve
