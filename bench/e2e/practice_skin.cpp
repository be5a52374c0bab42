/*
 * Makes a copy of a bundled skin whose "a" button and "a" counter can be read from the screen. The
 * skin's XML is searched with regular expressions for the names, images and positions that fill
 * the SkinLayout. The button's image is then compared with the background to choose a probe pixel,
 * a plain plate is painted into the copied background, and the XML is rewritten with a single
 * counter on that plate. The bundled files are only read; every failure is thrown.
 */
#include "practice_skin.h"

#include <SDL_image.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/png.h"

namespace ostrel::e2e {

namespace fs = std::filesystem;

namespace {

const char* const PRACTICE = "Practice";

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

// The first group of `pattern` in `text`; throws when it is not there.
std::smatch find(const std::string& text, const std::string& pattern) {
    // The match holds iterators into `text`, so the caller's string must outlive it and stay
    // unchanged while the groups are in use.
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) {
        throw std::runtime_error("the bundled skin has no " + pattern);
    }
    return match;
}

common::SurfacePtr loadRgba(const fs::path& file) {
    common::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) throw std::runtime_error(IMG_GetError());
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which rgbaAt and
    // its callers rely on.
    common::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error(SDL_GetError());
    return rgba;
}

// Rows are stepped by pitch, in bytes, because a row may be padded beyond its width times 4.
const Uint8* rgbaAt(const SDL_Surface& surface, int x, int y) {
    return static_cast<const Uint8*>(surface.pixels) + y * surface.pitch + x * 4;
}

// The opaque pixel of the pressed image nearest its centre whose colour
// the background under it does not have, so that the window shows exactly
// that colour when, and only when, the button is drawn pressed.
void placeProbe(const SDL_Surface& pressed, const SDL_Surface& background, SDL_Point at,
                SkinLayout& layout) {
    long best = -1;
    for (int y = 0; y < pressed.h; ++y) {
        for (int x = 0; x < pressed.w; ++x) {
            const Uint8* p = rgbaAt(pressed, x, y);
            // Relies on the pressed image lying wholly within the background when placed at `at`.
            const Uint8* under = rgbaAt(background, at.x + x, at.y + y);
            if (p[3] != 255 || (p[0] == under[0] && p[1] == under[1] && p[2] == under[2])) continue;
            // Doubled coordinates keep the centre a whole number: in an image 41 wide, columns 20
            // and 21 give -1 and 1. On a tie the pixel found first stays.
            const long dx = 2 * x - pressed.w, dy = 2 * y - pressed.h;
            if (best >= 0 && dx * dx + dy * dy >= best) continue;
            best = dx * dx + dy * dy;
            layout.a_probe_x = at.x + x;
            layout.a_probe_y = at.y + y;
            layout.a_pressed = {p[0], p[1], p[2]};
        }
    }
    if (best < 0) throw std::runtime_error("the pressed \"a\" looks like the background");
}

void paintPlate(SDL_Surface& background, const SDL_Rect& plate) {
    SDL_FillRect(
        &background, &plate,
        SDL_MapRGBA(background.format, PLATE_COLOUR.r, PLATE_COLOUR.g, PLATE_COLOUR.b, 255));
}

}  // namespace

SkinLayout writePracticeSkin(const fs::path& skins_dir, const fs::path& bundled_dir) {
    SkinLayout layout;
    layout.dir = "gamecube";
    layout.background = PRACTICE;
    const fs::path dir = skins_dir / layout.dir;
    fs::create_directories(skins_dir);
    fs::copy(bundled_dir, dir, fs::copy_options::recursive);

    std::string xml = readText(dir / "skin.xml");
    layout.name = find(xml, "<skin name=\"([^\"]+)\"")[1];
    layout.background_image =
        find(xml, std::string("<background name=\"") + PRACTICE + "\" image=\"([^\"]+)\"")[1];
    // Its groups point into xml, so they must be used before xml is reassigned below.
    const std::smatch a_button =
        find(xml, "<button name=\"a\" image=\"([^\"]+)\" x=\"([0-9]+)\" y=\"([0-9]+)\"");

    common::SurfacePtr background = loadRgba(dir / layout.background_image);
    layout.width = background->w;
    layout.height = background->h;
    placeProbe(*loadRgba(dir / a_button[1].str()), *background,
               {std::stoi(a_button[2]), std::stoi(a_button[3])}, layout);

    // The plate sits at the end of the counter rows, under the controller.
    layout.counter_area = {584, layout.height - COUNTER_SIZE * 2 - 6, 110, COUNTER_SIZE * 2};
    paintPlate(*background, layout.counter_area);
    if (IMG_SavePNG(background.get(), (dir / layout.background_image).string().c_str()) != 0) {
        throw std::runtime_error(IMG_GetError());
    }
    // Removes the bundled counters so that nothing else is drawn over the plate.
    xml = std::regex_replace(xml, std::regex("\\s*<counter name=\"(a|start)\"[^>]*/>"), "");
    std::ostringstream counter;
    counter << "  <counter name=\"a\" x=\"" << layout.counter_area.x + 4 << "\" y=\""
            << layout.counter_area.y + 4 << "\" size=\"" << COUNTER_SIZE << "\" font=\""
            << COUNTER_FONT << "\" colour=\"#ffffff\" antialias=\"false\"/>\n</skin>";
    // The replacement ends with the closing tag itself, so the new counter lands just before it
    // and the document stays closed.
    xml = std::regex_replace(xml, std::regex("</skin>"), counter.str());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program is started on it.
    std::ofstream(dir / "skin.xml") << xml;
    return layout;
}

}  // namespace ostrel::e2e
