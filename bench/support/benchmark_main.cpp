// The one main of the Google Benchmark programs. The serial library and the
// browser source want a Qt application object, counters open their fonts
// while a skin loads, and the offscreen video driver lets a benchmark that
// opens a window run without an X server.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    QCoreApplication application(argc, argv);
    if (TTF_Init() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TTF_Quit();
    return 0;
}
