#include "serial_link.h"

#include <QSerialPort>
#include <QString>
#include <algorithm>
#include <climits>
#include <optional>

#include "common/console.h"
#include "framing.h"
#include "menu_capture.h"
#include "skin/skin.h"

namespace ostrel::link {

namespace {

// The library reads a name without a leading "/", "./" or "../" as a name
// below /dev; a relative path given by the user means the working directory.
QString portLocation(const std::string& device_path) {
    const QString path = QString::fromStdString(device_path);
    if (path.startsWith('/') || path.startsWith("./") || path.startsWith("../")) return path;
    return "./" + path;
}

// A poll that finds nothing waiting reports a timeout; that is no failure.
bool pollPort(QSerialPort& port) {
    port.waitForReadyRead(0);
    const QSerialPort::SerialPortError error = port.error();
    if (error == QSerialPort::TimeoutError) port.clearError();
    return error == QSerialPort::NoError || error == QSerialPort::TimeoutError;
}

// Reads every byte already waiting and hands it to the packet buffer and the
// menu capture. False on a port failure.
bool readChunk(LinkState& link, const DrawNow& draw_now) {
    QSerialPort& port = *link.ser;
    if (!pollPort(port)) return false;
    const qint64 waiting = port.bytesAvailable();
    link.dont_draw_menu = static_cast<int>(std::min<qint64>(waiting, INT_MAX));
    if (waiting <= 0) return true;

    std::string chunk(static_cast<std::size_t>(waiting), '\0');
    const qint64 got = port.read(chunk.data(), waiting);
    if (got < 0) return false;
    chunk.resize(static_cast<std::size_t>(got));
    if (chunk.empty()) return true;
    link.data_buffer += chunk;
    stripMenuData(link, chunk, draw_now);
    return true;
}

void cutAndClassify(LinkState& link, const LinkSettings& settings, skin::Skin& current_skin) {
    const std::optional<std::string> packet = parseData(link);
    if (!packet) return;
    if (settings.show_menu && isMenuData(*packet)) {
        link.show_menu = true;
        return;
    }
    link.show_menu = false;
    printPacket(*packet);
    current_skin.parsePacket(*packet);
    link.got_new_packet = true;
}

// An unplugged adapter surfaces as a read failure; reopening starts with the
// next frame, so nothing is said here.
void dropConnection(LinkState& link) {
    link.ser.reset();
    link.data_buffer.clear();
}

void reconnect(LinkState& link) {
    OpenResult result = openPort(link.device_name);
    if (!result.port) {
        common::printLine(result.error);
        return;
    }
    link.ser = std::move(result.port);
}

}  // namespace

void SerialPortDeleter::operator()(QSerialPort* port) const {
    if (port->isOpen()) port->close();
    delete port;
}

OpenResult openPort(const std::string& device_path) {
    SerialPortPtr port(new QSerialPort);
    port->setPortName(portLocation(device_path));
    port->setBaudRate(BAUD_RATE);
    if (!port->open(QIODevice::ReadOnly)) return {nullptr, port->errorString().toStdString()};
    return {std::move(port), {}};
}

void readData(LinkState& link, const LinkSettings& settings, skin::Skin& current_skin,
              const DrawNow& draw_now) {
    if (!link.ser || !link.ser->isOpen()) {
        reconnect(link);
        return;
    }
    if (readChunk(link, draw_now)) {
        cutAndClassify(link, settings, current_skin);
    } else {
        dropConnection(link);
    }
    if (link.data_buffer.size() > MAX_BUFFER_SIZE) link.data_buffer.clear();
}

}  // namespace ostrel::link
