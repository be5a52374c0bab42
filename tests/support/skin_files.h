#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "support/png.h"
#include "support/temp_dir.h"

// Skins that tests write for themselves: a skin.xml and small PNGs in the
// skins tree of a program directory of their own.
namespace ostrel::testing {

// The text of a skin.xml: `children` (the root's child elements as XML
// text) inside a root of `type` named `name`.
inline std::string skinDocument(const std::string& type, const std::string& children,
                                const std::string& name = "Test") {
    return "<skin name=\"" + name + "\" type=\"" + type + "\">\n" + children + "\n</skin>\n";
}

// A program directory with a skins tree below it, where the program looks
// for skins; removed with everything in it at the end of the test. Paths
// named `relative` are below the skins directory.
class ProgramDir final : public TempDir {
public:
    std::string skins() const { return file("skins"); }
    std::string skinPath(const std::string& relative) const { return file("skins/" + relative); }

    // Writes a file below the skins directory, creating its parents.
    std::string writeSkinFile(const std::string& relative, const std::string& content) const {
        return write("skins/" + relative, content);
    }

    // Writes a PNG of one colour below the skins directory, creating its parents.
    std::string writeSkinPng(const std::string& relative, int width, int height,
                             Rgb colour = PLAIN_COLOUR, Uint8 alpha = 255,
                             Uint32 format = SDL_PIXELFORMAT_ARGB8888) const {
        const std::string target = skinPath(relative);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        writeSolidPng(target, width, height, colour, alpha, format);
        return target;
    }

    // Writes `folder`/skin.xml, a document made by skinDocument.
    std::string writeSkinXml(const std::string& folder, const std::string& children,
                             const std::string& type = "nes",
                             const std::string& name = "Test") const {
        return writeSkinFile(folder + "/skin.xml", skinDocument(type, children, name));
    }
};

}  // namespace ostrel::testing
