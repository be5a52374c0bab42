#include "folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace ostrel::display {

namespace {

namespace fs = std::filesystem;

// Close-write rather than every modification: one event per save, after
// the file is whole, however many writes the editor made.
constexpr std::uint32_t FILE_EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                      IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatch::FolderWatch() : instance_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

// A folder watched before keeps its watch: removing one makes the kernel
// report it gone, which would read as a change.
void FolderWatch::watchFiles(const std::vector<std::string>& files) {
    if (!instance_.valid()) return;
    std::map<std::string, std::set<std::string>> wanted;
    for (const std::string& file : files) {
        const fs::path path(file);
        const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
        wanted[folder].insert(path.filename().string());
    }
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        inotify_rm_watch(instance_.get(), it->second.watch);
        it = folders_.erase(it);
    }
    for (auto& [folder, names] : wanted) {
        auto found = folders_.find(folder);
        if (found == folders_.end()) {
            const int watch = inotify_add_watch(instance_.get(), folder.c_str(), FILE_EVENTS);
            if (watch < 0) continue;
            found = folders_.emplace(folder, Folder{watch, {}}).first;
        }
        found->second.names = std::move(names);
    }
}

// The kernel dropped the watch itself (its folder is gone): the next
// watchFiles adds it again should the folder be back.
void FolderWatch::forget(int watch) {
    std::erase_if(folders_, [watch](const auto& entry) { return entry.second.watch == watch; });
}

bool FolderWatch::isWatch(int watch) const {
    for (const auto& [path, folder] : folders_) {
        if (folder.watch == watch) return true;
    }
    return false;
}

bool FolderWatch::concernsWatchedFile(int watch, const std::string& name) const {
    for (const auto& [path, folder] : folders_) {
        if (folder.watch == watch) return folder.names.count(name) > 0;
    }
    return false;
}

bool FolderWatch::takeChanges() {
    if (!instance_.valid()) return false;
    alignas(inotify_event) char buffer[16 * 1024];
    bool changed = false;
    for (;;) {
        const ssize_t got = read(instance_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return changed;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            // A folder that went away may come back with other files; a
            // watch removed here is no news.
            const bool whole_folder =
                (event->mask & IN_Q_OVERFLOW) ||
                ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) &&
                 isWatch(event->wd));
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if (whole_folder || concernsWatchedFile(event->wd, name)) changed = true;
            if (event->mask & IN_IGNORED) forget(event->wd);
        }
    }
}

}  // namespace ostrel::display
