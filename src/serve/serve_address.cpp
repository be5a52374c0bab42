#include "serve_address.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QString>

namespace ostrel::serve {

namespace {

std::optional<int> readPort(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535 || text.startsWith('+')) return std::nullopt;
    return port;
}

// "ADDR:PORT" or "[ADDR]:PORT": the address part without brackets.
std::optional<QString> addressPart(const QString& text, qsizetype colon) {
    QString address = text.left(colon);
    if (address.startsWith('[') && address.endsWith(']'))
        address = address.mid(1, address.size() - 2);
    if (address.isEmpty()) return std::nullopt;
    return address;
}

}  // namespace

std::optional<ServeAddress> parseServeAddress(const std::string& text) {
    const QString address_text = QString::fromStdString(text).trimmed();
    const qsizetype colon = address_text.lastIndexOf(':');
    const std::optional<int> port =
        readPort(colon < 0 ? address_text : address_text.mid(colon + 1));
    if (!port) return std::nullopt;
    ServeAddress result;
    result.port = *port;
    if (colon < 0) return result;

    const std::optional<QString> address = addressPart(address_text, colon);
    if (!address) return std::nullopt;
    QHostAddress host;
    if (!host.setAddress(*address)) return std::nullopt;
    result.address = host.toString().toStdString();
    return result;
}

bool tokenRequired(const std::string& address) {
    const QHostAddress host(QString::fromStdString(address));
    return host != QHostAddress(QHostAddress::LocalHost) &&
           host != QHostAddress(QHostAddress::LocalHostIPv6);
}

std::vector<std::string> reachableAddresses(const std::string& address) {
    const QHostAddress host(QString::fromStdString(address));
    const bool any_ipv4 = host == QHostAddress(QHostAddress::AnyIPv4);
    if (!any_ipv4 && host != QHostAddress(QHostAddress::AnyIPv6)) return {address};
    const auto family = any_ipv4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
    std::vector<std::string> addresses;
    for (const QHostAddress& local : QNetworkInterface::allAddresses()) {
        if (local.protocol() != family || local.isLinkLocal()) continue;
        addresses.push_back(local.toString().toStdString());
    }
    return addresses;
}

std::string hostAndPort(const std::string& address, int port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

std::string newToken() {
    QRandomGenerator* random = QRandomGenerator::system();
    std::string token;
    for (int i = 0; i < 4; ++i) {
        token += QString::number(random->generate(), 16).rightJustified(8, '0').toStdString();
    }
    return token;
}

}  // namespace ostrel::serve
