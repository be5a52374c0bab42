#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/file_io/file_descriptor.h"

// Tells when files change, through the kernel's inotify: nothing runs and
// nothing is polled while they stay as they are. It watches the folders
// that hold the files, not the files themselves, so that a file an editor
// replaces (a new file renamed over it, or one deleted and written again)
// is still seen.
namespace ostrel::display {

class FolderWatch final {
public:
    FolderWatch();

    // False when the kernel gave no inotify instance (then nothing is seen).
    bool ok() const { return instance_.valid(); }
    // Readable when something happened; -1 without an instance.
    int descriptor() const { return instance_.get(); }

    // The descriptor wakes the loop's poll; no waker is needed.
    void wakeWith(const std::function<void()>& /*wake*/) {}

    // Watches exactly these files (full paths) from now on: writes closed,
    // files created, deleted, or renamed in or out under their names. A
    // folder that does not exist is skipped.
    void watchFiles(const std::vector<std::string>& files);

    // Reads every waiting event without blocking; true when one of them
    // concerns a watched file (or the kernel dropped events, or a watched
    // folder went away, when any file may have changed).
    bool takeChanges();

private:
    struct Folder {
        int watch = -1;
        std::set<std::string> names;  // of the watched files in it
    };
    bool concernsWatchedFile(int watch, const std::string& name) const;
    bool isWatch(int watch) const;
    void forget(int watch);

    common::FileDescriptor instance_;
    std::map<std::string, Folder> folders_;  // by path
};

}  // namespace ostrel::display
