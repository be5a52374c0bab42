#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_console/game_console.h"
#include "diagnostics.h"
#include "elements.h"
#include "image_limits.h"

namespace ostrel::skin {

// A skin.xml longer than this, or with more elements, is refused with one
// warning line: loading, checking and drawing a skin are linear in its
// elements, and these bound the time a single skin can take.
inline constexpr std::size_t MAX_DOCUMENT_BYTES = 4 * 1024 * 1024;
inline constexpr std::size_t MAX_ELEMENTS = 10000;

// Which skins folder a skin was found in: the first one searched (the
// bundled skins, or the portable copy's only folder), or a later one (the
// user's own, $XDG_DATA_HOME/ostrel/skins).
enum class SkinFolder { bundled, user };

// One loaded skin.xml. The skin owns its elements and they own their images.
class Skin final {
public:
    // Loads the document at `path`; `program_dir` is the directory that holds
    // the skins tree (rel_dir is relative to program_dir + "/skins"). Every
    // warning and every element left out goes to `diagnostics`; counter fonts
    // are found through `fonts`, which a batch of skins shares.
    Skin(const std::string& path, const std::string& program_dir, FontCache& fonts,
         const DiagnosticSink& diagnostics);
    // The same, with the skin's PNG files decoded by `decoder`.
    Skin(const std::string& path, const std::string& program_dir, FontCache& fonts,
         const DiagnosticSink& diagnostics, const PngDecoder& decoder);
    // The same with a font cache of its own, printing the warnings on
    // `output` as start-up does. The type is looked up in `consoles`, which
    // must outlive the skin.
    Skin(const std::string& path, const std::string& program_dir, const common::Output& output,
         std::span<const common::ConsoleInfo> consoles = common::consoles());
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    void setButtonState(const std::string& name, ButtonState state);
    void setRangebuttonValue(const std::string& name, int value);
    // Stick and trigger values arrive decoded by the console table: a stick
    // axis -128..127, a trigger 0..255.
    void setStickXValue(const std::string& name, int value);
    void setStickYValue(const std::string& name, int value);
    void setAnalogValue(const std::string& name, int value);
    bool hasCounters() const { return !counters.empty(); }
    // The counters to 0, and the input rows and trails forgotten.
    void resetCounters();
    // Called once a frame has been presented: forgets which buttons and range
    // buttons were pressed since the previous one. True when one of them was
    // drawn pressed only by its latch, so the next frame looks different.
    bool releaseLatches();
    // Writes one packet (one character per bit, "1" for a set bit) into the
    // elements' values and states.
    void parsePacket(const std::string& packet);
    // Adds a packet that arrived at `arrival_us` to the input rows and the
    // trails; `deadzones` are the sticks' in the console table's order (in
    // steps, 0 for none). True when what they show changed.
    bool observeInputs(const std::string& packet, Micros arrival_us,
                       std::span<const int> deadzones);

    // What config.txt keeps as skin_dir to find this skin again: rel_dir for
    // a bundled skin, as earlier versions saved it, and the whole `dir` for a
    // user's skin, whose rel_dir may be a bundled skin's too.
    std::string savedDir() const { return folder == SkinFolder::user ? dir : rel_dir; }

    bool success = false;
    SkinFolder folder = SkinFolder::bundled;  // set by discovery
    std::string dir;
    std::string rel_dir;
    std::string name;
    common::Console console = common::Console::nes;  // from the root's type
    // The console's entry in the table the skin was read with: where its
    // controls sit in a packet.
    const common::ConsoleInfo& consoleEntry() const { return *console_entry_; }
    std::string author;
    std::vector<Background> backgrounds;
    std::vector<Detail> details;
    std::vector<Button> buttons;
    std::vector<Rangebutton> rangebuttons;
    std::vector<Stick> sticks;
    std::vector<Analog> analogs;
    std::vector<Counter> counters;
    std::vector<History> histories;
    std::vector<Readout> readouts;
    std::vector<Trail> trails;
    // What every history shows: kept only when the skin has a history.
    InputRows input_rows;

private:
    void load(const std::string& path, const std::string& program_dir, FontCache& fonts,
              const DiagnosticSink& diagnostics, ImageBudget& images,
              std::span<const common::ConsoleInfo> consoles = common::consoles());

    const common::ConsoleInfo* console_entry_ = &common::consoleInfo(common::Console::nes);
};

// The skin directory as the launcher shows it: `dir` relative to
// program_dir + "/skins", leading slashes removed, and when longer than 45
// characters "..." and its last 45 characters.
std::string relativeSkinDir(const std::string& dir, const std::string& program_dir);

// A packet's bits as a number, first character most significant; only "1"
// counts as a set bit.
unsigned int getint(std::string_view bits);

}  // namespace ostrel::skin
