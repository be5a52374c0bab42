#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "common/sdl_handles.h"
#include "display/display_list.h"
#include "skin/skin.h"

// A skin's preview sheet: one picture with the skin in a grid of states
// (everything released, every button pressed, each stick at its extremes,
// each trigger at 0, 50 and 100 %, each range button at the edges of its
// range, the counters at sample values), each cell drawn exactly as the
// display window draws that state, with the state written under it.
namespace ostrel::record {

// One state of the sheet: `pose` sets it on a skin whose controls are all
// released.
struct PreviewState {
    std::string label;
    std::function<void(skin::Skin&)> pose;
};

// The states of `skin`, in sheet order.
std::vector<PreviewState> previewStates(const skin::Skin& skin);

// Puts every control of `skin` at rest and its counters at 0.
void releaseEverything(skin::Skin& skin);

// How the sheet is laid out, in sheet pixels.
inline constexpr int PREVIEW_COLUMNS = 8;  // cells per row, at most
inline constexpr int PREVIEW_GAP = 8;      // around every cell
inline constexpr SDL_Color PREVIEW_PAPER = {48, 48, 52, 255};

// The sheet of `skin` on each of `backgrounds` (a band of rows for each,
// headed by its name): an SDL_PIXELFORMAT_RGBA32 surface, null only when
// SDL cannot allocate it. Cells are `scale` times the background's size.
// `font` writes the labels; without it the cells stand unlabelled. The
// skin's state is changed; it is left with everything released.
common::SurfacePtr renderPreviewSheet(skin::Skin& skin,
                                      const std::vector<skin::Background*>& backgrounds,
                                      const display::DisplaySettings& settings, double scale,
                                      TTF_Font* font);

}  // namespace ostrel::record
