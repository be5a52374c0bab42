/*
 * Generates a complete skin folder for one console and window size: the images first, then the
 * skin.xml that places them. All positions derive from the width and height by integer arithmetic.
 * The same numbers go into the XML and into the returned SkinLayout, which is how a caller knows
 * where to read pixels. The XML is gathered in memory while the images are written, and reaches
 * the disk last.
 */
#include "scratch_skin.h"

#include <fstream>
#include <sstream>

#include "support/png.h"

namespace ostrel::e2e {

namespace fs = std::filesystem;

namespace {

using testing::writePng;
using testing::writeSolidPng;

// Buttons sit in a grid over the left two thirds; the stick and the
// counter plate fill the right third.
struct Grid {
    // Distance in pixels from one button's corner to the next, wider than the button itself.
    int cell;
    int columns;
    int left, top;
};

Grid gridFor(int width, int height) {
    // At 640x480 a cell is 480 / 8 = 60 and the left part 426 wide, which holds 7 cells; one is
    // given up for the half-cell margin, leaving 6 columns. At least one column must remain,
    // because writeButtons() divides by the number.
    const int cell = std::max(24, std::min(width, height) / 8);
    return {cell, std::max(1, (width * 2 / 3) / cell - 1), cell / 2, cell / 2};
}

Rgb buttonColour(int index) {
    // Red repeats after four buttons while green climbs by 10, so neighbours differ. Blue stays
    // 220, which keeps these colours apart from A_PRESSED with its blue of 0.
    return {static_cast<Uint8>(120 + 40 * (index % 4)), static_cast<Uint8>(60 + 10 * index), 220};
}

void writeBackground(const fs::path& file, int width, int height, const SDL_Rect& plate) {
    const auto colour_at = [&](int x, int y) {
        if (x >= plate.x && x < plate.x + plate.w && y >= plate.y && y < plate.y + plate.h) {
            return testing::Rgb{PLATE_COLOUR.r, PLATE_COLOUR.g, PLATE_COLOUR.b};
        }
        // x and y stay below width and height, so the gradient ends at 254 at most and fits a
        // Uint8.
        return testing::Rgb{static_cast<Uint8>(x * 255 / width),
                            static_cast<Uint8>(y * 255 / height), 96};
    };
    writePng(file.string(), width, height, colour_at, 255, SDL_PIXELFORMAT_RGB888);
}

// Also fills in the layout's probe point, which stays at 0, 0 if the console has no button named
// "a".
void writeButtons(std::ostream& xml, const fs::path& dir, Console console, const Grid& grid,
                  SkinLayout& layout) {
    // Leaves a quarter of a cell between squares: 45 pixels of 60, with a gap of 15.
    const int side = grid.cell * 3 / 4;
    int index = 0;
    for (const common::ButtonBit& bit : common::consoleInfo(console).buttons) {
        const std::string name(bit.name);
        // Fills row by row: with 6 columns and a cell of 60, index 7 is column 1 of row 1, at 90,
        // 90.
        const int x = grid.left + (index % grid.columns) * grid.cell;
        const int y = grid.top + (index / grid.columns) * grid.cell;
        const Rgb colour = name == "a" ? A_PRESSED : buttonColour(index);
        writeSolidPng((dir / (name + ".png")).string(), side, side, {colour.r, colour.g, colour.b});
        xml << "  <button name=\"" << name << "\" image=\"" << name << ".png\" x=\"" << x
            << "\" y=\"" << y << "\"/>\n";
        if (name == "a") {
            layout.a_probe_x = x + side / 2;
            layout.a_probe_y = y + side / 2;
        }
        ++index;
    }
}

void writeStick(std::ostream& xml, const fs::path& dir, Console console, int width, int height) {
    // Takes the first stick only, and there must be one: front() on an empty list is undefined, so
    // the caller checks.
    const common::StickBytes& main_stick = common::consoleInfo(console).sticks.front();
    const std::string x_axis(main_stick.x.name);
    const std::string y_axis(main_stick.y.name);
    const int cap = std::max(16, height / 10);
    const int travel = std::max(16, height / 6);
    const auto disc = [cap](int x, int y) {
        const int dx = x - cap / 2, dy = y - cap / 2;
        // Compares squares, which needs no root: a cap of 48 gives a limit of 576, a radius of 24.
        return dx * dx + dy * dy <= cap * cap / 4 ? testing::Rgb{250, 250, 250}
                                                  : testing::Rgb{90, 90, 90};
    };
    writePng((dir / "stick.png").string(), cap, cap, disc);
    xml << "  <stick image=\"stick.png\" xname=\"" << x_axis << "\" yname=\"" << y_axis << "\" x=\""
        << width * 5 / 6 - cap / 2 << "\" y=\"" << height / 4 << "\" xrange=\"" << travel
        << "\" yrange=\"" << travel << "\"/>\n";
}

}  // namespace

SkinLayout writeScratchSkin(const fs::path& skins_dir, Console console, int width, int height) {
    const std::string_view type = common::consoleInfo(console).name;
    SkinLayout layout;
    layout.name = "Probe " + std::string(common::consoleInfo(console).label) + " " +
                  std::to_string(width) + "x" + std::to_string(height);
    // The height is not part of the folder name, so two skins for one console need different
    // widths or the second overwrites the first.
    layout.dir = "probe-" + std::string(type) + "-" + std::to_string(width);
    layout.width = width;
    layout.height = height;
    // At 640x480 this is 205 by 48 pixels at 426, 320, which ends 9 pixels short of the right
    // edge.
    layout.counter_area = {width * 2 / 3, height * 2 / 3, width / 3 - 8, COUNTER_SIZE * 2};

    const fs::path dir = skins_dir / layout.dir;
    fs::create_directories(dir);
    writeBackground(dir / "plain.png", width, height, layout.counter_area);

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin name=\"" << layout.name
        << "\" type=\"" << type << "\" author=\"Ostrel\">\n"
        << "  <background name=\"" << layout.background << "\" image=\"plain.png\"/>\n";
    writeButtons(xml, dir, console, gridFor(width, height), layout);
    if (!common::consoleInfo(console).sticks.empty()) writeStick(xml, dir, console, width, height);
    // The count sits 4 pixels inside the plate. Its colour is COUNTER_COLOUR spelled out, so the
    // two must change together; without antialiasing no blended shades surround the digits.
    xml << "  <counter name=\"a\" x=\"" << layout.counter_area.x + 4 << "\" y=\""
        << layout.counter_area.y + 4 << "\" size=\"" << COUNTER_SIZE << "\" font=\"" << COUNTER_FONT
        << "\" colour=\"#ffffff\" antialias=\"false\"/>\n</skin>\n";
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // layout is returned.
    std::ofstream(dir / "skin.xml") << xml.str();
    return layout;
}

}  // namespace ostrel::e2e
