/*
 * Goes through the C runtime's wide-character calls, converting each path with utf8Path, and
 * returns the runtime's descriptors, which is why _commit can take them.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "common/utf8_path.h"
#include "file_open.h"

namespace ostrel::common {

int openForReading(const std::string& path) {
    // In text mode the runtime would turn CR LF into LF and stop at a Ctrl-Z; _O_BINARY keeps the
    // bytes as stored.
    return _wopen(utf8Path(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int openForWriting(const std::string& path) {
    // Binary again, or each LF written would become CR LF. The permission bits matter only when
    // the file is created.
    return _wopen(utf8Path(path).c_str(),
                  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int openNullDevice() {
    return _open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

void removeFile(const std::string& path) {
    _wremove(utf8Path(path).c_str());
}

int syncFileData(int fd) {
    return _commit(fd);
}

FileStatus statusOf(const std::string& path) {
    struct _stat64 info {};
    if (_wstat64(utf8Path(path).c_str(), &info) != 0) return {errno, false};
    // The file type is one field of st_mode, so it is masked out and compared whole.
    return {0, (info.st_mode & _S_IFMT) == _S_IFREG};
}

}  // namespace ostrel::common
