// Per-frame cost of the link: framing and menu capture on buffers of every
// size they may reach, and the whole link read on a real pseudo-terminal,
// idle and with one GameCube packet per frame reaching a real skin.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "link/framing.h"
#include "link/menu_capture.h"
#include "link/serial_link.h"
#include "unit/link/link_fixtures.h"

namespace {

using namespace ostrel::link;
using namespace ostrel::link::fixtures;
using ostrel::adapter_sim::Console;

// The framing must cost the same however much older traffic is buffered.
void BM_ParseDataBehindOlderTraffic(benchmark::State& state) {
    const std::string packet = "\n" + std::string(64, '1') + "\n";
    const std::string older(static_cast<std::size_t>(state.range(0)), '1');
    LinkState link;
    for (auto _ : state) {
        state.PauseTiming();
        link.data_buffer = older + packet + "partial";
        state.ResumeTiming();
        benchmark::DoNotOptimize(parseData(link));
    }
}
BENCHMARK(BM_ParseDataBehindOlderTraffic)->Arg(0)->Arg(1000)->Arg(9000);

// Controller traffic keeps the menu buffer filling towards its limit, and
// every chunk is searched for a framing sequence.
void BM_StripMenuDataDuringPackets(benchmark::State& state) {
    const std::string chunk(static_cast<std::size_t>(state.range(0)), '1');
    LinkState link;
    for (auto _ : state) stripMenuData(link, chunk, {});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StripMenuDataDuringPackets)->Arg(65)->Arg(650);

class PtyLink final {
public:
    explicit PtyLink(Console console) : skin(writeSkin(dir, console)) {
        link.device_name = dir.file("adapter");
        adapter = std::make_unique<TestAdapter>(link.device_name);
        link.ser = openPort(link.device_name).port;
    }
    ostrel::testing::ProgramDir dir;
    std::unique_ptr<ostrel::skin::Skin> skin;
    std::unique_ptr<TestAdapter> adapter;
    LinkState link;
};

void BM_ReadDataNothingWaiting(benchmark::State& state) {
    PtyLink pty(Console::gamecube);
    for (auto _ : state) readData(pty.link, {}, *pty.skin, {});
}
BENCHMARK(BM_ReadDataNothingWaiting);

void BM_ReadDataOneGameCubePacket(benchmark::State& state) {
    PtyLink pty(Console::gamecube);
    const std::string packet =
        ostrel::adapter_sim::encodePacket(Console::gamecube, {.pressed = {"a"}, .stick_x = 40}) +
        "\n";
    long long packets = 0;
    for (auto _ : state) {
        pty.adapter->send(packet);
        pty.link.got_new_packet = false;
        readData(pty.link, {}, *pty.skin, {});
        packets += pty.link.got_new_packet;
    }
    state.counters["packets_per_read"] =
        benchmark::Counter(static_cast<double>(packets) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReadDataOneGameCubePacket);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
