// Start-up cost of loading skins, and the per-frame cost of one packet.
// Uses the skins shipped in the source tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "skin/discovery.h"
#include "skin/skin.h"

namespace {

namespace fs = std::filesystem;
using ostrel::skin::discoverSkins;
using ostrel::skin::Skin;

const std::string SOURCE_DIR = OSTREL_SOURCE_DIR;

// A program directory whose skins tree holds `copies` copies of the shipped skins.
class CopiedSkins final {
public:
    explicit CopiedSkins(int copies) {
        std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        fs::create_directories(path_ / "skins");
        for (int i = 0; i < copies; ++i) {
            fs::copy(SOURCE_DIR + "/skins", path_ / "skins" / std::to_string(i),
                     fs::copy_options::recursive);
        }
    }
    ~CopiedSkins() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

void BM_DiscoverSkins(benchmark::State& state) {
    const CopiedSkins program(static_cast<int>(state.range(0)));
    size_t loaded = 0;
    const ostrel::common::Output output = ostrel::common::standardOutput(false);
    for (auto _ : state) loaded = discoverSkins(program.path(), output).size();
    state.counters["skins"] = static_cast<double>(loaded);
}
BENCHMARK(BM_DiscoverSkins)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);

// Alternates two packets so that every frame changes buttons, sticks,
// triggers and counters.
void BM_ParsePacketGameCube(benchmark::State& state) {
    Skin skin(SOURCE_DIR + "/skins/gamecube/skin.xml", SOURCE_DIR,
              ostrel::common::standardOutput(false));
    if (!skin.success) state.SkipWithError("shipped GameCube skin did not load");
    std::string idle(64, '\0');
    std::string busy(64, '1');
    idle[16] = '1';  // centred sticks
    idle[24] = '1';
    bool flip = false;
    for (auto _ : state) {
        skin.parsePacket(flip ? busy : idle);
        flip = !flip;
    }
}
BENCHMARK(BM_ParsePacketGameCube);

}  // namespace
