#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Tells when files change, through the system's change notifications on the
// folders that hold them: a thread sleeps until one of those folders changes
// (a file written, created, deleted or renamed) and then wakes the loop. It
// watches folders, not files, so that a file an editor replaces is still
// seen; a change to another file of a watched folder counts too, and only
// makes the skin load again.
namespace ostrel::display {

class FolderWatch final {
public:
    FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();

    bool ok() const { return stop_event_ != nullptr; }
    // No descriptor: the watch wakes the loop through wakeWith's callback.
    int descriptor() const { return -1; }
    // Called from the watch's thread after a change.
    void wakeWith(const std::function<void()>& wake);

    // Watches the folders of exactly these files (full paths) from now on.
    // A folder that does not exist is skipped.
    void watchFiles(const std::vector<std::string>& files);

    // True when a watched folder changed since the last call.
    bool takeChanges() { return changed_.exchange(false); }

private:
    void stopWatching();
    void waitForChanges(std::vector<void*> notifications);

    void* stop_event_;  // ends the thread's wait
    std::set<std::wstring> folders_;
    std::atomic<bool> changed_{false};
    std::mutex mutex_;  // guards wake_
    std::function<void()> wake_;
    std::thread waiter_;
};

}  // namespace ostrel::display
