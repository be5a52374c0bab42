#include <QSerialPort>
#include <QString>

#include "serial_link.h"

namespace ostrel::link {

namespace {

// The library reads a name without a leading "/", "./" or "../" as a name
// below /dev; a relative path given by the user means the working directory.
QString portLocation(const std::string& device_path) {
    QString path = QString::fromStdString(device_path);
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

// Every byte already waiting; nothing on a port failure.
std::optional<std::string> takeWaiting(QSerialPort& port) {
    if (!pollPort(port)) return std::nullopt;
    const qint64 waiting = port.bytesAvailable();
    if (waiting <= 0) return std::string();
    std::string bytes(static_cast<std::size_t>(waiting), '\0');
    const qint64 got = port.read(bytes.data(), waiting);
    if (got < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::string errorText(const QSerialPort& port) {
    const std::string text = port.errorString().toStdString();
    return text.empty() ? "Unknown error" : text;
}

}  // namespace

void SerialPortDeleter::operator()(SerialPort* port) const {
    if (port->isOpen()) port->close();
    delete port;
}

common::Result<SerialPortPtr> openPort(const std::string& device_path) {
    SerialPortPtr port(new QSerialPort);
    port->setPortName(portLocation(device_path));
    port->setBaudRate(BAUD_RATE);
    if (!port->open(QIODevice::ReadOnly)) return {.error = errorText(*port)};
    return common::success(std::move(port));
}

int SerialSource::descriptor() const {
    return connected() ? static_cast<int>(link_.ser->handle()) : -1;
}

bool SerialSource::connected() const {
    return link_.ser && link_.ser->isOpen();
}

// The port's descriptor wakes the loop's poll.
void SerialSource::wakeWith(const std::function<void()>& wake) {
    wake_ = wake;
}

// Polled through its descriptor, a port needs no waker of its own.
void SerialSource::attachWake() {}

void SerialSource::readWaiting(Micros now_us, SourceRead& result) {
    std::optional<std::string> bytes = takeWaiting(*link_.ser);
    if (!bytes) {
        portLost(now_us, errorText(*link_.ser), result);
        return;
    }
    if (bytes->empty()) return;
    result.chunks.push_back({std::move(*bytes), now_us, reopened_});
    reopened_ = false;
}

}  // namespace ostrel::link
