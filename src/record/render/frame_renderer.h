#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "common/sdl_handles.h"
#include "display/composed_picture.h"
#include "display/display_list.h"
#include "skin/skin.h"

namespace ostrel::record {

// How rendered frames look.
struct RenderLook {
    double scale = 1.0;        // output pixels per background pixel
    bool transparent = false;  // start from full transparency, not the background colour
    bool even_size = false;    // pad to even sides (4:2:0 video needs them)
};

// The output size for a background of width x height: each side scaled and
// rounded, at least 1 (2 with even_size), and padded to even with even_size.
SDL_Point renderSize(int width, int height, const RenderLook& look);

// Composes the skin's current state into video frames, offscreen: the live
// window's composition and scaling on plain SDL surfaces.
//
// Straight alpha comes from composing twice, over black and over white,
// because SDL blends colour as if the destination were opaque: the two
// results differ exactly by what shows through, which gives each pixel's
// coverage and its colour before blending.
class FrameRenderer final {
public:
    // The skin, background and settings must outlive the renderer. The
    // background's colour is changed during a transparent render and put
    // back before render() returns.
    FrameRenderer(skin::Skin& skin, skin::Background& background,
                  const display::DisplaySettings& settings, const RenderLook& look);

    SDL_Point size() const { return size_; }

    // The frame of the skin's current state: an SDL_PIXELFORMAT_RGBA32
    // surface of size(), owned by the renderer and overwritten by the next
    // call. Null only when SDL cannot allocate.
    SDL_Surface* render();

private:
    // Each pass composes at full size and scales from there, as the window
    // does, painting only what changed since its last frame.
    using Pass = display::ComposedPicture;
    // A pass's picture at the output's size, and the areas of it that
    // changed (nothing: all of it may have).
    struct PassFrame {
        SDL_Surface* surface = nullptr;
        std::optional<std::vector<SDL_Rect>> changed;
    };
    PassFrame composeScaled(Pass& pass);
    void fillPadding();

    skin::Skin& skin_;
    skin::Background& background_;
    const display::DisplaySettings& settings_;
    RenderLook look_;
    SDL_Point picture_;  // the scaled picture inside the padded frame
    SDL_Point size_;
    Pass over_black_;
    Pass over_white_;
    common::SurfacePtr output_;
};

}  // namespace ostrel::record
