#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the browser source listens, as the user gives it: "PORT" or
// "ADDR:PORT" ("[ADDR]:PORT" for an IPv6 address).
namespace ostrel::serve {

inline constexpr const char* DEFAULT_ADDRESS = "127.0.0.1";

struct ServeAddress {
    std::string address = DEFAULT_ADDRESS;  // a literal IPv4 or IPv6 address
    int port = 0;                           // 1..65535
};

// Absent when the text is no port or no literal address with a port.
std::optional<ServeAddress> parseServeAddress(const std::string& text);

// Only the default loopback addresses 127.0.0.1 and ::1 are served without
// a token: any address the user names beyond those may be reachable by
// others, so every request there must carry the token.
bool tokenRequired(const std::string& address);

// The literal addresses a browser can reach the server at when it listens
// on `address`: the address itself, or for 0.0.0.0 and :: every address of
// the machine's interfaces of that family (IPv6 link-local ones left out,
// as a browser cannot open them without a zone).
std::vector<std::string> reachableAddresses(const std::string& address);

// "ADDR:PORT", with brackets around an IPv6 address.
std::string hostAndPort(const std::string& address, int port);

// A fresh random token: 32 hexadecimal digits (128 bits) from the system's
// random source.
std::string newToken();

}  // namespace ostrel::serve
