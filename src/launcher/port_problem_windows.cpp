#include <string_view>

#include "port_problem.h"

namespace ostrel::launcher {

namespace {

// The port's error text starts with the system's error number in brackets
// ("[5] Access is denied."); see link::WindowsSerialPort::open.
bool hasCode(const std::string& library_error, std::string_view code) {
    return library_error.rfind("[" + std::string(code) + "]", 0) == 0;
}

}  // namespace

// ERROR_ACCESS_DENIED (5) and ERROR_SHARING_VIOLATION (32): COM ports open
// for one program at a time, so a refused open means another holds it.
// ERROR_FILE_NOT_FOUND (2) and ERROR_PATH_NOT_FOUND (3): no such port now.
std::string describeOpenFailure(const std::string& device_path, const std::string& library_error) {
    if (hasCode(library_error, "5") || hasCode(library_error, "32")) {
        return device_path +
               " is in use by another program. Close that program and press Go again.";
    }
    if (hasCode(library_error, "2") || hasCode(library_error, "3")) {
        return device_path +
               " is gone: the adapter was unplugged or the port is wrong. Plug the adapter in and "
               "choose its port again.";
    }
    return "Could not open " + device_path + ": " + library_error;
}

}  // namespace ostrel::launcher
