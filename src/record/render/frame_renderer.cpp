#include "frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "display/composition.h"

namespace ostrel::record {

namespace {

int scaledSide(int side, double scale, int minimum) {
    const double scaled = std::round(side * scale);
    return std::max(minimum, static_cast<int>(std::min(scaled, 16384.0)));
}

// Colour and coverage of one pixel from the same picture over black and
// over white: over black a pixel is colour x alpha, over white it is that
// plus 255 x (1 - alpha) in every channel.
void unblend(const Uint8* black, const Uint8* white, Uint8* out) {
    int difference = 0;
    for (int c = 0; c < 3; ++c) difference += white[c] - black[c];
    const int alpha = std::clamp(255 - (difference + 1) / 3, 0, 255);
    for (int c = 0; c < 3; ++c) {
        out[c] = alpha == 0
                     ? 0
                     : static_cast<Uint8>(std::min(255, (black[c] * 255 + alpha / 2) / alpha));
    }
    out[3] = static_cast<Uint8>(alpha);
}

// Frame pixels are SDL_PIXELFORMAT_RGB888 (bytes B, G, R, unused); the
// output is SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A).
void unblendArea(const SDL_Surface* black, const SDL_Surface* white, SDL_Surface* out,
                 const SDL_Rect& area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* b = static_cast<const Uint8*>(black->pixels) + y * black->pitch + area.x * 4;
        const auto* w = static_cast<const Uint8*>(white->pixels) + y * white->pitch + area.x * 4;
        auto* o = static_cast<Uint8*>(out->pixels) + y * out->pitch + area.x * 4;
        for (int x = 0; x < area.w; ++x, b += 4, w += 4, o += 4) {
            // Most pixels of a skin are wholly covered or wholly uncovered,
            // and need no division.
            if (b[0] == w[0] && b[1] == w[1] && b[2] == w[2]) {
                o[0] = b[2], o[1] = b[1], o[2] = b[0], o[3] = 255;
                continue;
            }
            if ((b[0] | b[1] | b[2]) == 0 && (w[0] & w[1] & w[2]) == 255) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const Uint8 black_rgb[3] = {b[2], b[1], b[0]};
            const Uint8 white_rgb[3] = {w[2], w[1], w[0]};
            unblend(black_rgb, white_rgb, o);
        }
    }
}

// The frame has no alpha channel: converting makes every pixel opaque.
bool convertArea(const SDL_Surface* frame, SDL_Surface* out, const SDL_Rect& area) {
    const auto* from =
        static_cast<const Uint8*>(frame->pixels) + area.y * frame->pitch + area.x * 4;
    auto* to = static_cast<Uint8*>(out->pixels) + area.y * out->pitch + area.x * 4;
    return SDL_ConvertPixels(area.w, area.h, frame->format->format, from, frame->pitch,
                             SDL_PIXELFORMAT_RGBA32, to, out->pitch) == 0;
}

// What of a frame needs copying to the output: the changed areas, or all.
std::vector<SDL_Rect> areasToCopy(const SDL_Surface* frame,
                                  const std::optional<std::vector<SDL_Rect>>& changed) {
    if (changed) return *changed;
    return {SDL_Rect{0, 0, frame->w, frame->h}};
}

}  // namespace

SDL_Point renderSize(int width, int height, const RenderLook& look) {
    const int minimum = look.even_size ? 2 : 1;
    SDL_Point size{scaledSide(width, look.scale, minimum), scaledSide(height, look.scale, minimum)};
    if (look.even_size) {
        size.x += size.x % 2;
        size.y += size.y % 2;
    }
    return size;
}

FrameRenderer::FrameRenderer(skin::Skin& skin, skin::Background& background,
                             const display::DisplaySettings& settings, const RenderLook& look)
    : skin_(skin), background_(background), settings_(settings), look_(look) {
    size_ = renderSize(background.width, background.height, look);
    RenderLook unpadded = look;
    unpadded.even_size = false;
    picture_ = renderSize(background.width, background.height, unpadded);
    output_.reset(SDL_CreateRGBSurfaceWithFormat(0, size_.x, size_.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (output_) fillPadding();
}

// The padding is the colour a frame starts from: transparent, or the
// background colour; it never changes, so it is painted once.
void FrameRenderer::fillPadding() {
    const skin::Colour& colour = background_.color;
    const Uint32 fill = look_.transparent
                            ? SDL_MapRGBA(output_->format, 0, 0, 0, 0)
                            : SDL_MapRGBA(output_->format, colour.r, colour.g, colour.b, 255);
    SDL_FillRect(output_.get(), nullptr, fill);
}

FrameRenderer::PassFrame FrameRenderer::composeScaled(Pass& pass) {
    PassFrame frame;
    frame.changed = display::composeChanges(skin_, background_, settings_, pass);
    frame.surface = pass.frames.at(picture_);
    // A scaled copy is made anew from the whole frame.
    if (frame.surface != pass.frames.full()) frame.changed.reset();
    return frame;
}

SDL_Surface* FrameRenderer::render() {
    if (!output_) return nullptr;
    if (!look_.transparent) {
        const PassFrame frame = composeScaled(over_black_);
        if (!frame.surface) return nullptr;
        for (const SDL_Rect& area : areasToCopy(frame.surface, frame.changed)) {
            if (!convertArea(frame.surface, output_.get(), area)) return nullptr;
        }
        return output_.get();
    }
    const skin::Colour colour = background_.color;
    background_.color = skin::Colour{0, 0, 0};
    const PassFrame black = composeScaled(over_black_);
    background_.color = skin::Colour{255, 255, 255};
    const PassFrame white = composeScaled(over_white_);
    background_.color = colour;
    if (!black.surface || !white.surface) return nullptr;
    // Both passes change in the same places; a pass painted whole counts
    // for both.
    const std::optional<std::vector<SDL_Rect>> changed =
        black.changed && white.changed ? black.changed : std::nullopt;
    for (const SDL_Rect& area : areasToCopy(black.surface, changed)) {
        unblendArea(black.surface, white.surface, output_.get(), area);
    }
    return output_.get();
}

}  // namespace ostrel::record
