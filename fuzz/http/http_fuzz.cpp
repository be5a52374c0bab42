// Any bytes as what a browser source client sent so far, whole and cut at
// every point the input chooses: the request head parser must end in one of
// its four answers, never read past what it was given, and answer complete
// only for a head that ends within its limit with a request line it can use.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <string>

#include "serve/http_request.h"
#include "support/skin_tree.h"

namespace {

using namespace ostrel;
using fuzz::require;
using serve::HeadStatus;

void checkHead(const QByteArray& received) {
    serve::HttpRequest request;
    const HeadStatus status = serve::parseRequestHead(received, request);
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) {
        require(status == HeadStatus::incomplete || status == HeadStatus::too_large);
        require((status == HeadStatus::too_large) == (received.size() >= serve::MAX_REQUEST_HEAD));
        return;
    }
    if (status != HeadStatus::complete) return;
    require(end + 4 <= serve::MAX_REQUEST_HEAD);
    require(!request.path.empty() && request.path.front() == '/');
    require(request.path.find('?') == std::string::npos);
    require(request.method.find(' ') == std::string::npos);
}

void checkTokens(const std::string& a, const std::string& b) {
    require(serve::sameToken(a, a));
    require(serve::sameToken(a, b) == (a == b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string token = input.ConsumeRandomLengthString(64);
    const std::size_t cut = input.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QByteArray received(bytes.data(), static_cast<qsizetype>(bytes.size()));
    checkHead(received);
    checkHead(received.left(static_cast<qsizetype>(cut % (bytes.size() + 1))));
    serve::HttpRequest request;
    if (serve::parseRequestHead(received, request) == HeadStatus::complete) {
        checkTokens(request.token, token);
    }
    return 0;
}
