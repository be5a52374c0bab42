// Cost of the link per wake of the frame loop: framing and menu capture on
// buffers of every size they may reach, and the whole link read on a real
// pseudo-terminal, idle and with one GameCube packet per read.
#include <benchmark/benchmark.h>

#include "link/framing.h"
#include "link/link_input.h"
#include "link/menu_capture.h"
#include "link/serial_link.h"
#include "unit/link/link_fixtures.h"

namespace {

using namespace ostrel::link;
using namespace ostrel::link::fixtures;
using ostrel::adapter_sim::Console;

// Cutting every packet of a full read: the count of GameCube packets in it.
void BM_CutPackets(benchmark::State& state) {
    std::string packets;
    for (int i = 0; i < state.range(0); ++i) packets += "\n" + std::string(64, '1');
    packets += "\npartial";
    std::string buffer;
    for (auto _ : state) {
        state.PauseTiming();
        buffer = packets;
        state.ResumeTiming();
        benchmark::DoNotOptimize(cutPackets(buffer));
    }
}
BENCHMARK(BM_CutPackets)->Arg(1)->Arg(10)->Arg(150);

// Controller traffic keeps the menu buffer filling towards its limit, and
// every chunk is searched for a framing sequence.
void BM_StripMenuDataDuringPackets(benchmark::State& state) {
    const std::string chunk(static_cast<std::size_t>(state.range(0)), '1');
    MenuCapture capture;
    for (auto _ : state) stripMenuData(capture, chunk);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StripMenuDataDuringPackets)->Arg(65)->Arg(650);

class PtyLink final {
public:
    PtyLink() {
        link.device_name = dir.file("adapter");
        adapter = std::make_unique<TestAdapter>(link.device_name);
        link.ser = openPort(link.device_name).value;
    }
    ostrel::testing::TempDir dir;
    std::unique_ptr<TestAdapter> adapter;
    LinkState link;
    SerialSource source{link};
    LinkInput input{source, LinkSettings{}, 0};
};

void BM_ReadNothingWaiting(benchmark::State& state) {
    PtyLink pty;
    for (auto _ : state) benchmark::DoNotOptimize(pty.input.read(0));
}
BENCHMARK(BM_ReadNothingWaiting);

void BM_ReadOneGameCubePacket(benchmark::State& state) {
    PtyLink pty;
    const std::string packet =
        ostrel::adapter_sim::encodePacket(Console::gamecube, {.pressed = {"a"}, .stick_x = 40}) +
        "\n";
    long long packets = 0;
    for (auto _ : state) {
        pty.adapter->send(packet);
        packets += static_cast<long long>(pty.input.read(0).packets.size());
    }
    state.counters["packets_per_read"] =
        benchmark::Counter(static_cast<double>(packets) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReadOneGameCubePacket);

}  // namespace
