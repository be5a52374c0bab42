#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/file_io/file_descriptor.h"
#include "port_problem.h"

namespace ostrel::launcher {

namespace fs = std::filesystem;

namespace {

std::string gone(const std::string& path) {
    return path +
           " is gone: the adapter was unplugged or the path is wrong. Plug the adapter "
           "in and choose its port again.";
}

std::string notSerial(const std::string& path) {
    return path +
           " is not a serial device. Choose the adapter's port, such as /dev/ttyUSB0 "
           "or /dev/ttyACM0.";
}

// Serial adapters belong to dialout on Debian and its kin.
constexpr const char* SERIAL_GROUP = "dialout";

// Joining these would hand out far more than one serial port.
constexpr const char* PRIVILEGED_GROUPS[] = {"root", "sudo", "wheel", "adm", "disk", "shadow"};

std::string nameOfGroup(gid_t gid) {
    const struct group* found = ::getgrgid(gid);
    return found && found->gr_name ? found->gr_name : std::to_string(gid);
}

std::string nameOfUser(uid_t uid) {
    const struct passwd* found = ::getpwuid(uid);
    return found && found->pw_name ? found->pw_name : std::to_string(uid);
}

// The device's group, when joining it is the fix: the group may read and
// write the device, and it grants nothing beyond such devices.
std::optional<std::string> groupToJoin(const struct stat& info) {
    const mode_t read_write = S_IRGRP | S_IWGRP;
    if (info.st_gid == 0 || (info.st_mode & read_write) != read_write) return std::nullopt;
    const std::string group = nameOfGroup(info.st_gid);
    for (const char* privileged : PRIVILEGED_GROUPS) {
        if (group == privileged) return std::nullopt;
    }
    return group;
}

std::string joinGroup(const std::string& path, const std::string& group) {
    return "Permission denied for " + path + ": your user is not in the group \"" + group +
           "\" that may use it. Run: sudo usermod -aG " + group +
           " \"$USER\" and then log out and back in.";
}

// No group to join: who owns the device, and a udev rule that gives it to
// the serial group.
std::string addUdevRule(const std::string& path, const struct stat& info) {
    const std::string name = fs::path(path).filename().string();
    return "Permission denied for " + path + ": it belongs to user \"" + nameOfUser(info.st_uid) +
           "\" and group \"" + nameOfGroup(info.st_gid) +
           "\", and no group that may use it can be joined safely. Add a udev rule, such as the "
           "line SUBSYSTEM==\"tty\", KERNEL==\"" +
           name + "\", GROUP=\"" + SERIAL_GROUP +
           "\", MODE=\"0660\" in /etc/udev/rules.d/60-ostrel.rules, run: sudo udevadm trigger, "
           "and join the group: sudo usermod -aG " +
           SERIAL_GROUP + " \"$USER\", then log out and back in.";
}

std::string permissionDenied(const std::string& path, const struct stat& info) {
    const std::optional<std::string> group = groupToJoin(info);
    return group ? joinGroup(path, *group) : addUdevRule(path, info);
}

// The first other process that has `device` open, as "name, process N".
std::optional<std::string> processHolding(const fs::path& device) {
    std::error_code error;
    const std::string own_pid = std::to_string(::getpid());
    for (fs::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
        const std::string pid = process->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == own_pid) continue;
        std::error_code fd_error;
        for (fs::directory_iterator fd(process->path() / "fd", fd_error), fd_end;
             !fd_error && fd != fd_end; fd.increment(fd_error)) {
            std::error_code link_error;
            if (fs::read_symlink(fd->path(), link_error) != device) continue;
            std::string name;
            std::getline(std::ifstream(process->path() / "comm"), name);
            return name.append(", process ").append(pid);
        }
    }
    return std::nullopt;
}

std::string inUse(const std::string& path) {
    std::error_code error;
    const fs::path device = fs::canonical(path, error);
    const std::optional<std::string> holder = error ? std::nullopt : processHolding(device);
    return path + " is in use by another program" + (holder ? " (" + *holder + ")" : "") +
           ". Close that program and press Go again.";
}

// What opening the device ourselves says, or nothing when it opens as a
// terminal.
std::optional<std::string> probeDevice(const std::string& path, const struct stat& info) {
    const common::FileDescriptor device(
        ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device.valid()) {
        const int error = errno;
        if (error == EACCES || error == EPERM) return permissionDenied(path, info);
        if (error == EBUSY) return inUse(path);
        if (error == ENOENT || error == ENXIO || error == ENODEV) return gone(path);
        return std::nullopt;
    }
    termios attributes{};
    if (::tcgetattr(device.get(), &attributes) != 0) return notSerial(path);
    return std::nullopt;
}

}  // namespace

std::string describeOpenFailure(const std::string& device_path, const std::string& library_error) {
    struct stat info {};
    if (::stat(device_path.c_str(), &info) != 0) {
        if (errno == EACCES) return joinGroup(device_path, SERIAL_GROUP);
        return gone(device_path);
    }
    if (!S_ISCHR(info.st_mode)) return notSerial(device_path);
    if (auto problem = probeDevice(device_path, info)) return *problem;
    // The device opens for us, so what stopped the library is the lock that
    // another program took on it.
    if (library_error.find("lock") != std::string::npos) return inUse(device_path);
    return "Could not open " + device_path + ": " + library_error;
}

}  // namespace ostrel::launcher
