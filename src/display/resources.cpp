#include "resources.h"

#include <SDL_image.h>

#include "common/console.h"

namespace ostrel::display {

namespace {

void warnUnableToLoad(const char* what, const std::string& path, const char* reason) {
    common::printLine(std::string("Warning - Unable to load ") + what + ": " + path + " (" +
                      reason + ")");
}

}  // namespace

common::SurfacePtr loadIcon(const std::string& path) {
    common::SurfacePtr icon(IMG_Load(path.c_str()));
    if (!icon) warnUnableToLoad("icon", path, IMG_GetError());
    return icon;
}

common::FontPtr loadFont(const std::string& path, int point_size) {
    common::FontPtr font(TTF_OpenFont(path.c_str(), point_size));
    if (!font) warnUnableToLoad("font", path, TTF_GetError());
    return font;
}

}  // namespace ostrel::display
