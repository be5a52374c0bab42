#pragma once

#include <string>

namespace ostrel::launcher {

// Why `device_path` did not open, in the user's words and with the fix, for
// the launcher's status line and the console. `library_error` is the serial
// library's own text, which this refines: the library reports a port held by
// another program as a permission error, and a file that is no terminal as
// "Inappropriate ioctl for device". Looks at the device afresh, so call it
// right after the failed open.
std::string describeOpenFailure(const std::string& device_path, const std::string& library_error);

}  // namespace ostrel::launcher
