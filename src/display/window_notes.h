#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

// What the window says about the adapter itself, over the picture, in
// window pixels.
namespace ostrel::display {

// Darkens everything on `surface` to about a third, so a picture that no
// packet updates does not look live.
void dimSurface(SDL_Surface* surface);

// One line of white UTF-8 text on a black band along the bottom of
// `surface`. Without a font only the band is drawn.
void drawStatusLine(TTF_Font* font, std::string_view text, SDL_Surface* surface);

// "Adapter disconnected: <device> — waiting".
std::string disconnectedLine(const std::string& device_name);

// "No data from <device> — is this the adapter's port?".
std::string noDataLine(const std::string& device_name);

}  // namespace ostrel::display
