#include "folder_watch.h"

#include <windows.h>

#include <filesystem>

#include "common/utf8_path.h"

namespace ostrel::display {

namespace {

namespace fs = std::filesystem;

// A save is seen once the file is written; a replacing editor's rename
// shows as a change of names.
constexpr DWORD CHANGES =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

}  // namespace

FolderWatch::FolderWatch() : stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

FolderWatch::~FolderWatch() {
    stopWatching();
    if (stop_event_) CloseHandle(stop_event_);
}

void FolderWatch::wakeWith(const std::function<void()>& wake) {
    std::lock_guard lock(mutex_);
    wake_ = wake;
}

void FolderWatch::stopWatching() {
    if (!waiter_.joinable()) return;
    SetEvent(stop_event_);
    waiter_.join();
    ResetEvent(stop_event_);
}

// The same folders keep their notifications: closing one and opening it
// again could miss a change in between.
void FolderWatch::watchFiles(const std::vector<std::string>& files) {
    if (!ok()) return;
    std::set<std::wstring> wanted;
    for (const std::string& file : files) {
        const fs::path folder = common::utf8Path(file).parent_path();
        wanted.insert(folder.empty() ? std::wstring(L".") : folder.wstring());
    }
    if (wanted == folders_ && waiter_.joinable()) return;
    stopWatching();
    folders_ = wanted;
    std::vector<void*> notifications;
    for (const std::wstring& folder : folders_) {
        // MAXIMUM_WAIT_OBJECTS counts the stop event too; a skin's files
        // sit in a handful of folders.
        if (notifications.size() + 1 >= MAXIMUM_WAIT_OBJECTS) break;
        HANDLE notification = FindFirstChangeNotificationW(folder.c_str(), FALSE, CHANGES);
        if (notification != INVALID_HANDLE_VALUE) notifications.push_back(notification);
    }
    if (notifications.empty()) return;
    waiter_ = std::thread([this, notifications] { waitForChanges(notifications); });
}

void FolderWatch::waitForChanges(std::vector<void*> notifications) {
    std::vector<HANDLE> handles{stop_event_};
    handles.insert(handles.end(), notifications.begin(), notifications.end());
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(static_cast<DWORD>(handles.size()),
                                                  handles.data(), FALSE, INFINITE);
        const DWORD index = woke - WAIT_OBJECT_0;
        if (index == 0 || index >= handles.size()) break;
        changed_ = true;
        {
            std::lock_guard lock(mutex_);
            if (wake_) wake_();
        }
        // A folder that went away stops notifying; the others go on.
        if (!FindNextChangeNotification(handles[index])) {
            FindCloseChangeNotification(handles[index]);
            handles.erase(handles.begin() + index);
        }
    }
    for (std::size_t i = 1; i < handles.size(); ++i) FindCloseChangeNotification(handles[i]);
}

}  // namespace ostrel::display
