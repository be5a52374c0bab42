/*
 * Loads one skin, draws its chosen backgrounds onto a single sheet in memory and saves that as a
 * PNG, without opening a window. Each step prints its own error and ends the command with status
 * 1, so the later ones can rely on a loaded skin and at least one background. Text rendering is
 * started before the skin is loaded and lasts until the fonts are gone.
 */
#include "preview_command.h"

#include <filesystem>
#include <fstream>

#include "app/text_rendering_guard.h"
#include "common/utf8_path.h"
#include "display/display_list.h"
#include "record/render/png_encoder.h"
#include "record/render/preview_sheet.h"
#include "skin/font_lookup.h"
#include "skin/skin.h"

namespace ostrel::app {

namespace {

namespace fs = std::filesystem;

constexpr int LABEL_POINTS = 13;

// A folder or its skin.xml.
std::string skinFileOf(const std::string& skin_dir) {
    // "skins/a/skin.xml" is taken as it is, while "skins/a" becomes "skins/a/skin.xml".
    if (fs::path(skin_dir).filename() == "skin.xml") return skin_dir;
    return (fs::path(skin_dir) / "skin.xml").string();
}

// Every background, or the one asked for; empty (after an error line) when
// that one is not there.
std::vector<skin::Background*> chosenBackgrounds(skin::Skin& skin, const std::string& name,
                                                 const common::Output& output) {
    // These pointers reach into skin.backgrounds, so the skin must outlive them and its list must
    // not change meanwhile.
    std::vector<skin::Background*> chosen;
    for (skin::Background& background : skin.backgrounds) {
        if (name.empty() || background.name == name) chosen.push_back(&background);
    }
    if (chosen.empty()) {
        std::string names;
        for (const skin::Background& background : skin.backgrounds) {
            names += (names.empty() ? "" : ", ") + background.name;
        }
        output.print("Error - The skin \"" + skin.name + "\" has no background \"" + name +
                     "\" (it has: " + names + ")");
    }
    return chosen;
}

bool writeSheet(const SDL_Surface* sheet, const std::string& path, const common::Output& output) {
    // The pitch goes along with the width because a surface's rows may be padded beyond their
    // pixels.
    const record::PngFile png = record::encodePng(static_cast<const std::uint8_t*>(sheet->pixels),
                                                  sheet->w, sheet->h, sheet->pitch);
    if (!png.ok()) {
        output.print("Error - Cannot encode the preview sheet " + path + " (" + png.error + ")");
        return false;
    }
    std::ofstream file(common::utf8Path(path), std::ios::binary | std::ios::trunc);
    file.write(png.value.data(), static_cast<std::streamsize>(png.value.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
    // the stream's state tested next.
    file.close();
    if (file) return true;
    output.print("Error - Cannot write the preview sheet to " + path);
    std::error_code ignored;
    fs::remove(path, ignored);
    return false;
}

}  // namespace

int runPreview(const CommandLine& command_line, const std::string& font_file,
               const common::Output& output) {
    TextRenderingGuard text_rendering(output);  // declared first: it must outlive the skin's fonts
    const std::string path = skinFileOf(command_line.preview_dir);
    skin::FontCache fonts;
    skin::Skin loaded(path, "", fonts, skin::printWarnings(output));
    // A skin that loads with no backgrounds is refused too. With no name given, chosenBackgrounds
    // therefore cannot come back empty.
    if (!loaded.success || loaded.backgrounds.empty()) {
        output.print("Error - " + path + " does not load as a skin" +
                     (loaded.success ? " (no usable background)" : ""));
        return 1;
    }
    const std::vector<skin::Background*> backgrounds =
        chosenBackgrounds(loaded, command_line.background_name, output);
    if (backgrounds.empty()) return 1;

    // Declared after the guard, so it is closed before the guard goes.
    const common::FontPtr font(TTF_OpenFont(font_file.c_str(), LABEL_POINTS));
    display::DisplaySettings settings;
    settings.show_counters = true;
    const common::SurfacePtr sheet =
        record::renderPreviewSheet(loaded, backgrounds, settings, command_line.scale, font.get());
    if (!sheet) {
        output.print("Error - Not enough memory for the preview sheet");
        return 1;
    }
    if (!writeSheet(sheet.get(), command_line.output_path, output)) return 1;
    output.print("Preview sheet of \"" + loaded.name + "\": " + command_line.output_path + " (" +
                 std::to_string(sheet->w) + "x" + std::to_string(sheet->h) + ")");
    return 0;
}

}  // namespace ostrel::app
