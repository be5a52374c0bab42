/*
 * Opens an icon or a font with SDL_image or SDL_ttf and hands it back in an owning handle, which
 * is empty after a failure.
 */
#include "resources.h"

#include <SDL_image.h>

namespace ostrel::display {

namespace {

void warnUnableToLoad(const char* what, const std::string& path, const char* reason,
                      const common::Output& output) {
    output.print(std::string("Warning - Unable to load ") + what + ": " + path + " (" + reason +
                 ")");
}

}  // namespace

common::SurfacePtr loadIcon(const std::string& path, const common::Output& output) {
    common::SurfacePtr icon(IMG_Load(path.c_str()));
    // The reason is read right after the failed call, before another SDL call can replace it.
    if (!icon) warnUnableToLoad("icon", path, IMG_GetError(), output);
    return icon;
}

// SDL_ttf must be initialised first, otherwise opening fails with the warning.
common::FontPtr loadFont(const std::string& path, int point_size, const common::Output& output) {
    common::FontPtr font(TTF_OpenFont(path.c_str(), point_size));
    if (!font) warnUnableToLoad("font", path, TTF_GetError(), output);
    return font;
}

}  // namespace ostrel::display
