#pragma once

#include <SDL.h>

#include "common/sdl_handles.h"
#include "skin/elements.h"

// Scaling of the composed frame into the window, keeping its proportions.
namespace ostrel::display {

// The picture's size in a window: the background's size times the smaller
// of the two window/background ratios, each side's fraction dropped. Either
// side may come out 0 in a very small window; a background without pixels
// gives 0 x 0.
SDL_Point scaledSize(int background_width, int background_height, int window_width,
                     int window_height);

// True when `surface` is a frame-format surface of width x height, so a
// frame of that size can be painted into it.
bool fitsFrame(const SDL_Surface* surface, int width, int height);

// Fills `surface` with the background's colour and draws `frame` (if any)
// at its top-left corner.
void showFrame(SDL_Surface* frame, const skin::Background& background, SDL_Surface* surface);

}  // namespace ostrel::display
