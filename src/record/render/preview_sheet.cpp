/*
 * Draws one picture that shows a skin in many states on each given background. The states are
 * first gathered as labelled functions that pose a skin, and their number fixes the grid. Each
 * background then gets a band of rows whose size and position are worked out before the sheet is
 * allocated. Drawing runs through the bands, and for each cell puts the controls at rest, applies
 * the pose, renders and copies the result to the sheet. The one skin passed in is posed again and
 * again, so this must not run while something else uses it.
 */
#include "preview_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "frame_renderer.h"

namespace ostrel::record {

namespace {

// Axis values span a signed byte, so full tilt left or down is one step larger than full tilt
// right or up.
constexpr int STICK_LOW = -128;
constexpr int STICK_HIGH = 127;
constexpr int TRIGGER_FULL = 255;
constexpr int LABEL_FALLBACK_HEIGHT = 4;  // between cells when there is no font

struct StickPoint {
    int x;
    int y;
    const char* where;
};

// Positive Y is up, as the adapter reports it.
constexpr std::array<StickPoint, 9> STICK_POINTS = {{{0, 0, "centre"},
                                                     {0, STICK_HIGH, "up"},
                                                     {STICK_HIGH, STICK_HIGH, "up-right"},
                                                     {STICK_HIGH, 0, "right"},
                                                     {STICK_HIGH, STICK_LOW, "down-right"},
                                                     {0, STICK_LOW, "down"},
                                                     {STICK_LOW, STICK_LOW, "down-left"},
                                                     {STICK_LOW, 0, "left"},
                                                     {STICK_LOW, STICK_HIGH, "up-left"}}};

// Samples of one to four digits, so the sheet shows counters at different widths. A fifth counter
// starts again at 1.
constexpr std::array<int, 4> COUNTER_SAMPLES = {1, 23, 456, 7890};

void addStickStates(const skin::Skin& skin, std::vector<PreviewState>& states) {
    for (std::size_t i = 0; i < skin.sticks.size(); ++i) {
        const skin::Stick& stick = skin.sticks[i];
        for (const StickPoint& point : STICK_POINTS) {
            // The pose keeps the stick's index and not a reference, because it runs later, on
            // whichever skin it is handed.
            states.push_back({"stick " + stick.xname + "/" + stick.yname + " " + point.where,
                              [i, point](skin::Skin& s) {
                                  s.sticks[i].xvalue = point.x;
                                  s.sticks[i].yvalue = point.y;
                              }});
        }
    }
}

void addTriggerStates(const skin::Skin& skin, std::vector<PreviewState>& states) {
    for (std::size_t i = 0; i < skin.analogs.size(); ++i) {
        for (const int percent : {0, 50, 100}) {
            // Adding 50 rounds to the nearest value: 50 % gives (12750 + 50) / 100 = 128, while 0
            // % and 100 % still give exactly 0 and 255.
            const int value = (TRIGGER_FULL * percent + 50) / 100;
            states.push_back(
                {"trigger " + skin.analogs[i].name + " " + std::to_string(percent) + "%",
                 [i, value](skin::Skin& s) { s.analogs[i].value = value; }});
        }
    }
}

// The values on either side of a range button's nearer bound: the first
// inside and the first outside.
std::pair<int, int> rangeEdge(const skin::Rangebutton& button) {
    // Bounds are fractions of 128, and the lower one is used when both are set. Rounding up finds
    // the first whole value inside: a from of 0.3 is 38.4, so 39 is inside and 38 outside.
    if (button.from) {
        const int inside = static_cast<int>(std::ceil(*button.from * 128));
        return {inside, inside - 1};
    }
    // The upper bound rounds down instead: a to of 0.3 gives 38 inside and 39 outside.
    const int inside = static_cast<int>(std::floor(button.to.value_or(0) * 128));
    return {inside, inside + 1};
}

void addRangeStates(const skin::Skin& skin, std::vector<PreviewState>& states) {
    for (std::size_t i = 0; i < skin.rangebuttons.size(); ++i) {
        const skin::Rangebutton& button = skin.rangebuttons[i];
        // Without a bound there is no edge to show. This also means rangeEdge() always has a real
        // bound to work from.
        if (!button.from && !button.to) continue;
        // Named copies: clang 14 cannot capture a structured binding.
        const std::pair<int, int> edge = rangeEdge(button);
        const int inside = edge.first;
        const int outside = edge.second;
        const std::string name = "range " + button.name + " ";
        states.push_back({name + std::to_string(inside) + " (inside)",
                          [i, inside](skin::Skin& s) { s.rangebuttons[i].value = inside; }});
        states.push_back({name + std::to_string(outside) + " (outside)",
                          [i, outside](skin::Skin& s) { s.rangebuttons[i].value = outside; }});
    }
}

void pressEveryButton(skin::Skin& skin) {
    for (skin::Button& button : skin.buttons) button.state = skin::ButtonState::pressed;
}

void showCounterSamples(skin::Skin& skin) {
    for (std::size_t i = 0; i < skin.counters.size(); ++i) {
        skin.counters[i].value = COUNTER_SAMPLES[i % COUNTER_SAMPLES.size()];
    }
}

// A label in white, cut at `width` pixels.
// A packet of the skin's console with `held` buttons down and the main
// stick at (x, y), every other stick at rest.
std::string samplePacket(const common::ConsoleInfo& info, std::initializer_list<std::size_t> held,
                         int x, int y) {
    // A packet is text with one '0' or '1' character per bit, so button indexes and first_bit are
    // character positions.
    std::string packet(info.packet_length, '0');
    for (std::size_t index : held) {
        // A console with fewer buttons than the sample asks for just leaves the extra ones out.
        if (index < info.buttons.size()) packet[info.buttons[index].index] = '1';
    }
    const auto writeAxis = [&packet](const common::AnalogByte& byte, int value) {
        // The two codings differ in how they store the sign. Rest is 128 in offset binary and 0
        // otherwise; -100 becomes 28 in the first and 156 in the second.
        const int raw =
            byte.coding == common::ByteCoding::offset_binary ? value + 128 : value & 0xff;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            // The highest bit comes first, so 128 is written as 10000000.
            packet[byte.first_bit + bit] = ((raw >> (7 - bit)) & 1) != 0 ? '1' : '0';
        }
    };
    for (std::size_t i = 0; i < info.sticks.size(); ++i) {
        writeAxis(info.sticks[i].x, i == 0 ? x : 0);
        writeAxis(info.sticks[i].y, i == 0 ? y : 0);
    }
    return packet;
}

// A short made-up bout of play at 60 packets a second: a tap, holds, a
// stick swept round a quarter turn, readouts at half tilt.
void showLiveSamples(skin::Skin& skin) {
    const common::ConsoleInfo& info = skin.consoleEntry();
    constexpr std::int64_t PERIOD_US = 16667;
    // The clock lives outside play(), so time keeps rising from one call to the next and the calls
    // read as one continuous bout.
    std::int64_t time_us = 0;
    const auto play = [&](const std::string& packet, int count) {
        for (int i = 0; i < count; ++i, time_us += PERIOD_US) {
            skin.parsePacket(packet);
            skin.observeInputs(packet, time_us, {});
        }
    };
    play(samplePacket(info, {}, 0, 0), 4);
    play(samplePacket(info, {0}, 0, 0), 1);
    play(samplePacket(info, {}, 0, 0), 6);
    play(samplePacket(info, {0, 1}, 0, 0), 12);
    constexpr int SWEEP = 20;
    // The sweep includes both ends, which makes 21 packets. It starts straight down at (0, -100),
    // passes (71, -71) at step 10 and ends right at (100, 0), with the second button held
    // throughout.
    for (int step = 0; step <= SWEEP; ++step) {
        const double angle = 3.14159265 / 2 * step / SWEEP;
        play(samplePacket(info, {1}, static_cast<int>(std::lround(100 * std::sin(angle))),
                          static_cast<int>(std::lround(-100 * std::cos(angle)))),
             1);
    }
    // Set after the packets, so that the readouts show these fixed values whatever the bout left
    // in them.
    for (skin::Readout& readout : skin.readouts) readout.value = readout.trigger ? 128 : 64;
}

void writeLabel(TTF_Font* font, const std::string& text, SDL_Surface* sheet, int x, int y,
                int width) {
    if (!font) return;
    common::SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), {235, 235, 235, 255}));
    if (!rendered) return;
    // Cutting the source rectangle keeps a long label from running into the next cell.
    SDL_Rect source{0, 0, std::min(width, rendered->w), rendered->h};
    // Only the position counts here: SDL ignores the width and height of a destination rectangle,
    // and writes the clipped area back into it.
    SDL_Rect where{x, y, 0, 0};
    SDL_BlitSurface(rendered.get(), &source, sheet, &where);
}

// Where the cells of one background go.
struct Band {
    skin::Background* background;
    SDL_Point cell;  // the picture's size
    int columns;
    int rows;
    int top;  // of the band's heading
};

int labelHeight(TTF_Font* font) {
    return font ? TTF_FontLineSkip(font) : LABEL_FALLBACK_HEIGHT;
}

int bandHeight(const Band& band, int label) {
    // A heading and a gap, then for each row a cell, its label and a gap. With labels of 16 and
    // two rows of cells 100 high this is 24 + 2 * 124 = 272. drawBand() places cells by the same
    // sums, so the two must change together.
    return label + PREVIEW_GAP + band.rows * (band.cell.y + label + PREVIEW_GAP);
}

int bandWidth(const Band& band) {
    return PREVIEW_GAP + band.columns * (band.cell.x + PREVIEW_GAP);
}

std::vector<Band> layBands(const std::vector<skin::Background*>& backgrounds, std::size_t cells,
                           double scale, int label) {
    std::vector<Band> bands;
    int top = PREVIEW_GAP;
    const int columns = static_cast<int>(std::min<std::size_t>(cells, PREVIEW_COLUMNS));
    // Rounded up, so a partly filled last row still counts: 19 cells in 8 columns need 3 rows.
    // There must be at least one cell, or this divides by zero; previewStates() ensures that with
    // its "released" entry.
    const int rows = static_cast<int>((cells + columns - 1) / columns);
    for (skin::Background* background : backgrounds) {
        // The look must match the one in drawBand(), or the cells would not have the size reserved
        // for them.
        RenderLook look;
        look.scale = scale;
        const SDL_Point cell = renderSize(background->width, background->height, look);
        bands.push_back({background, cell, columns, rows, top});
        top += bandHeight(bands.back(), label);
    }
    return bands;
}

void drawBand(skin::Skin& skin, const Band& band, const std::vector<PreviewState>& states,
              const display::DisplaySettings& settings, double scale, TTF_Font* font,
              SDL_Surface* sheet) {
    const int label = labelHeight(font);
    writeLabel(font, "background \"" + band.background->name + "\"", sheet, PREVIEW_GAP, band.top,
               sheet->w - 2 * PREVIEW_GAP);
    RenderLook look;
    look.scale = scale;
    FrameRenderer renderer(skin, *band.background, settings, look);
    for (std::size_t i = 0; i < states.size(); ++i) {
        // A pose sets only its own controls. Without this step, the buttons pressed for one cell
        // would still be down in the next.
        releaseEverything(skin);
        states[i].pose(skin);
        SDL_Surface* cell = renderer.render();
        // States fill the rows from left to right: in 8 columns, state 10 lands in column 2 of row
        // 1, both counted from 0.
        const int column = static_cast<int>(i) % band.columns;
        const int row = static_cast<int>(i) / band.columns;
        const int x = PREVIEW_GAP + column * (band.cell.x + PREVIEW_GAP);
        const int y = band.top + label + PREVIEW_GAP + row * (band.cell.y + label + PREVIEW_GAP);
        // A cell that could not be rendered stays blank paper, but keeps its place and its label.
        if (cell) {
            SDL_Rect where{x, y, 0, 0};
            SDL_BlitSurface(cell, nullptr, sheet, &where);
        }
        writeLabel(font, states[i].label, sheet, x, y + band.cell.y, band.cell.x);
    }
    releaseEverything(skin);
}

}  // namespace

// The order here is the order of the cells. Groups the skin has no use for are left out, so a skin
// without buttons gets no cell for pressed ones.
std::vector<PreviewState> previewStates(const skin::Skin& skin) {
    std::vector<PreviewState> states;
    states.push_back({"released", [](skin::Skin&) {}});
    if (!skin.buttons.empty()) states.push_back({"every button pressed", pressEveryButton});
    addStickStates(skin, states);
    addTriggerStates(skin, states);
    addRangeStates(skin, states);
    if (skin.hasCounters()) states.push_back({"counters at samples", showCounterSamples});
    if (!skin.histories.empty() || !skin.readouts.empty() || !skin.trails.empty()) {
        states.push_back({"history, readouts and trails at samples", showLiveSamples});
    }
    return states;
}

void releaseEverything(skin::Skin& skin) {
    for (skin::Button& button : skin.buttons) button.state = skin::ButtonState::released;
    for (skin::Rangebutton& button : skin.rangebuttons) button.value = 0;
    for (skin::Stick& stick : skin.sticks) stick.xvalue = stick.yvalue = 0;
    for (skin::Analog& analog : skin.analogs) analog.value = 0;
    for (skin::Readout& readout : skin.readouts) readout.value = 0;
    skin.resetCounters();
    skin.releaseLatches();
}

common::SurfacePtr renderPreviewSheet(skin::Skin& skin,
                                      const std::vector<skin::Background*>& backgrounds,
                                      const display::DisplaySettings& settings, double scale,
                                      TTF_Font* font) {
    // One list serves both the layout and the drawing, so the number of cells reserved is the
    // number drawn.
    const std::vector<PreviewState> states = previewStates(skin);
    const int label = labelHeight(font);
    const std::vector<Band> bands = layBands(backgrounds, states.size(), scale, label);
    int width = 0;
    // Starts at the gap above the first band, matching where layBands() begins.
    int height = PREVIEW_GAP;
    for (const Band& band : bands) {
        width = std::max(width, bandWidth(band));
        height += bandHeight(band, label);
    }
    // With no backgrounds there are no bands and the width would be 0, so it is raised to 1 to
    // give SDL a usable size.
    common::SurfacePtr sheet(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return nullptr;
    const SDL_Color& paper = PREVIEW_PAPER;
    SDL_FillRect(sheet.get(), nullptr,
                 SDL_MapRGBA(sheet->format, paper.r, paper.g, paper.b, paper.a));
    for (const Band& band : bands) drawBand(skin, band, states, settings, scale, font, sheet.get());
    return sheet;
}

}  // namespace ostrel::record
