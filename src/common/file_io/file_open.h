#pragma once

#include <string>

// Opening files by the program's UTF-8 paths, the platform's part: on
// Windows the C runtime reads a narrow path in the ANSI code page, so these
// go through the wide-character name there. Descriptors are the program's
// alone (not inherited by the processes it starts).
namespace ostrel::common {

// A regular file's content, from its start; never waits on a FIFO. -1 with
// errno set on failure.
int openForReading(const std::string& path);

// A file created or emptied for writing, readable by others (0644 less the
// umask on Linux). -1 with errno set on failure.
int openForWriting(const std::string& path);

// The null device, for writing (/dev/null, NUL). -1 with errno on failure.
int openNullDevice();

// Removes the file at `path`; failure is ignored, as of an unfinished file.
void removeFile(const std::string& path);

// Hands what was written to `fd` to the disk: 0, or -1 with errno set.
int syncFileData(int fd);

// What is at `path`: 0 and whether it is a regular file, or the errno of
// the failed look (ENOENT when there is nothing).
struct FileStatus {
    int error = 0;
    bool regular = false;
};
FileStatus statusOf(const std::string& path);

}  // namespace ostrel::common
