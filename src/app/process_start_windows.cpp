#include <windows.h>
// After windows.h: shellapi.h needs its types.
#include <shellapi.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "process_start.h"

namespace ostrel::app {

namespace {

// The C runtime's streams of a program without a console lead nowhere;
// pointed at the console the program was started from, they print there.
void attachParentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Output already sent elsewhere (a pipe, a file) stays there.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN) {
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace

void prepareProcess() {
    attachParentConsole();
    SDL_SetMainReady();
}

QStringList commandArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (!wide) {
        for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

}  // namespace ostrel::app
