#include "http_request.h"

#include <QList>
#include <QUrlQuery>

namespace ostrel::serve {

namespace {

// The query's "token" value, percent-decoded.
std::string tokenOf(const QByteArray& query) {
    const QUrlQuery items(QString::fromUtf8(query));
    return items.queryItemValue("token", QUrl::FullyDecoded).toStdString();
}

void readHeaders(const QList<QByteArray>& header_lines, HttpRequest& request) {
    for (const QByteArray& line : header_lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "upgrade" && value.toLower() == "websocket") request.websocket = true;
        if (name == "host") request.host = value.toStdString();
        if (name == "origin") request.origin = value.toStdString();
    }
}

bool readRequestLine(const QByteArray& line, HttpRequest& request) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) return false;
    const QByteArray& target = parts[1];
    if (!target.startsWith('/')) return false;
    const qsizetype question = target.indexOf('?');
    request.method = parts[0].toStdString();
    request.path = (question < 0 ? target : target.left(question)).toStdString();
    request.token = question < 0 ? std::string() : tokenOf(target.mid(question + 1));
    return true;
}

}  // namespace

HeadStatus parseRequestHead(const QByteArray& received, HttpRequest& request) {
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) {
        return received.size() >= MAX_REQUEST_HEAD ? HeadStatus::too_large : HeadStatus::incomplete;
    }
    if (end + 4 > MAX_REQUEST_HEAD) return HeadStatus::too_large;
    QList<QByteArray> lines = received.left(end).split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    HttpRequest parsed;
    if (!readRequestLine(lines.takeFirst(), parsed)) return HeadStatus::malformed;
    readHeaders(lines, parsed);
    request = std::move(parsed);
    return HeadStatus::complete;
}

HeadStatus parseRequestLine(const QByteArray& received, HttpRequest& request) {
    const qsizetype end = received.indexOf("\r\n");
    if (end < 0) {
        return received.size() >= MAX_REQUEST_HEAD ? HeadStatus::too_large : HeadStatus::incomplete;
    }
    HttpRequest parsed;
    if (!readRequestLine(received.left(end), parsed)) return HeadStatus::malformed;
    request = std::move(parsed);
    return HeadStatus::complete;
}

bool sameToken(const std::string& given, const std::string& expected) {
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char c = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= c ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

}  // namespace ostrel::serve
