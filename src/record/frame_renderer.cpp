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
void unblendRows(const SDL_Surface* black, const SDL_Surface* white, SDL_Surface* out) {
    for (int y = 0; y < black->h; ++y) {
        const auto* b = static_cast<const Uint8*>(black->pixels) + y * black->pitch;
        const auto* w = static_cast<const Uint8*>(white->pixels) + y * white->pitch;
        auto* o = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < black->w; ++x, b += 4, w += 4, o += 4) {
            const Uint8 black_rgb[3] = {b[2], b[1], b[0]};
            const Uint8 white_rgb[3] = {w[2], w[1], w[0]};
            unblend(black_rgb, white_rgb, o);
        }
    }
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

SDL_Surface* FrameRenderer::composeScaled(Pass& pass) {
    pass.compose([this](common::SurfacePtr recycled) {
        return display::composeFrame(skin_, background_, settings_, std::move(recycled));
    });
    return pass.at(picture_);
}

SDL_Surface* FrameRenderer::render() {
    if (!output_) return nullptr;
    if (!look_.transparent) {
        SDL_Surface* frame = composeScaled(over_black_);
        if (!frame) return nullptr;
        // The frame has no alpha channel: converting makes every pixel opaque.
        auto* target = static_cast<Uint8*>(output_->pixels);
        if (SDL_ConvertPixels(frame->w, frame->h, frame->format->format, frame->pixels,
                              frame->pitch, SDL_PIXELFORMAT_RGBA32, target, output_->pitch) != 0) {
            return nullptr;
        }
        return output_.get();
    }
    const skin::Colour colour = background_.color;
    background_.color = skin::Colour{0, 0, 0};
    SDL_Surface* black = composeScaled(over_black_);
    background_.color = skin::Colour{255, 255, 255};
    SDL_Surface* white = composeScaled(over_white_);
    background_.color = colour;
    if (!black || !white) return nullptr;
    unblendRows(black, white, output_.get());
    return output_.get();
}

}  // namespace ostrel::record
