#include <algorithm>

#include "attributes.h"
#include "common/console.h"
#include "elements.h"
#include "grammar.h"
#include "image_loader.h"

namespace ostrel::skin {

Background::Background(const Attributes& attributes, const std::string& dir) {
    const std::string* name_text = findAttribute(attributes, "name");
    const std::string* image_text = findAttribute(attributes, "image");
    if (!name_text || !image_text) return;
    name = *name_text;
    rel_image = *image_text;
    std::replace(rel_image.begin(), rel_image.end(), '\\', '/');
    image = imagePath(rel_image, dir);
    if (const std::string* color_text = findAttribute(attributes, "color")) {
        // A colour text that names no colour keeps the default black.
        color = parseColour(*color_text).value_or(Colour{});
    }
    if (!imageFileExists(image)) {
        common::printLine("Warning - Background image not found: " + image);
        return;
    }
    img = loadBackgroundImage(image);
    if (!img) return;
    width = img->w;
    height = img->h;
    success = true;
}

}  // namespace ostrel::skin
