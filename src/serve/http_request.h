#pragma once

#include <QByteArray>
#include <string>

// The head of one HTTP request as the browser source reads it.
namespace ostrel::serve {

// A request head longer than this is refused before it is read further.
inline constexpr qsizetype MAX_REQUEST_HEAD = 8192;

struct HttpRequest {
    std::string method;
    std::string path;        // without the query, still percent-encoded
    std::string token;       // the query's "token" value, decoded; empty when absent
    std::string host;        // the Host header, empty when absent
    std::string origin;      // the Origin header, empty when absent
    bool websocket = false;  // asks to upgrade to a WebSocket
};

enum class HeadStatus { incomplete, complete, too_large, malformed };

// Reads the request line alone, as soon as it has arrived: a request can be
// refused on its token before the rest of its head is waited for. The
// method, path and token are filled when the status is complete.
HeadStatus parseRequestLine(const QByteArray& received, HttpRequest& request);

// Reads the request line and the headers from the bytes received so far.
// `request` is filled only when the status is complete.
HeadStatus parseRequestHead(const QByteArray& received, HttpRequest& request);

// Compares two tokens in time that does not depend on where they differ.
bool sameToken(const std::string& given, const std::string& expected);

}  // namespace ostrel::serve
