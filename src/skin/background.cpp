/*
 * Fills a Background from its attributes in steps, where a failed step reports why the element is
 * left out and returns at once. The success flag is set to true only after the last step, when the
 * image is loaded and its size known.
 */
#include <algorithm>

#include "attributes.h"
#include "diagnostics.h"
#include "elements.h"
#include "grammar.h"
#include "image_loader.h"

namespace ostrel::skin {

Background::Background(const Attributes& attributes, const std::string& dir, ImageBudget& images,
                       const ElementReport& report) {
    if (!requireText(attributes, "name", name, report)) return;
    if (!requireText(attributes, "image", rel_image, report)) return;
    // Done before the path is built, so that "img\bg.png" is looked up as "img/bg.png".
    std::replace(rel_image.begin(), rel_image.end(), '\\', '/');
    image = imagePath(rel_image, dir);
    if (const std::string* color_text = findAttribute(attributes, "color")) {
        // A colour text that names no colour keeps the default black.
        color = parseColour(*color_text).value_or(Colour{});
    }
    if (!imageFileExists(image)) {
        report.warn("Warning - Background image not found: " + image);
        report.leaveOut("its image is missing or cannot be loaded");
        return;
    }
    img = loadBackgroundImage(image, images, report);
    if (!img) {
        report.leaveOut("its image is missing or cannot be loaded");
        return;
    }
    // The size is taken from the loaded image, not from attributes.
    width = img->w;
    height = img->h;
    success = true;
}

}  // namespace ostrel::skin
