#include <algorithm>

#include "attributes.h"
#include "common/console.h"
#include "elements.h"
#include "grammar.h"
#include "image_loader.h"

// The constructors of the image elements read their attributes in the
// document's fixed order and stop at the first required one that fails.
namespace ostrel::skin {

namespace {

// The image attribute, the file's existence and the loaded image with its own
// size; `kind` names the element in the not-found warning.
bool loadElementImage(const Attributes& attributes, const std::string& dir, const char* kind,
                      std::string& image, common::SurfacePtr& img, int& width, int& height) {
    const std::string* text = findAttribute(attributes, "image");
    if (!text) return false;
    image = imagePath(*text, dir);
    if (!imageFileExists(image)) {
        common::printLine(std::string("Warning - ") + kind + " image not found: " + image);
        return false;
    }
    img = loadImage(image);
    if (!img) return false;
    width = img->w;
    height = img->h;
    return true;
}

// An absent or non-integer width or height keeps the loaded image's size.
void readSize(const Attributes& attributes, int& width, int& height) {
    readInt(attributes, "width", width);
    readInt(attributes, "height", height);
}

void readNameLists(const Attributes& attributes, std::optional<NameList>& targets,
                   NameList& ignores) {
    if (const std::string* text = findAttribute(attributes, "target")) {
        targets = splitNameList(*text);
    }
    if (const std::string* text = findAttribute(attributes, "ignore")) {
        ignores = splitNameList(*text);
    }
}

bool readTrueValue(const Attributes& attributes, const std::string& key) {
    const std::string* text = findAttribute(attributes, key);
    return text && isTrueValue(*text);
}

bool isDirection(const std::string& text) {
    return text == "left" || text == "right" || text == "up" || text == "down";
}

// The last step of every image element: the image at its drawing size.
bool scaleToSize(common::SurfacePtr& img, int width, int height, const std::string& image) {
    img = scaleImage(std::move(img), width, height, image);
    return img != nullptr;
}

bool enabledOn(const std::optional<NameList>& targets, const NameList& ignores,
               const std::string& background_name) {
    const auto names = [&](const NameList& list) {
        return std::find(list.begin(), list.end(), background_name) != list.end();
    };
    if (targets) return names(*targets);
    return !names(ignores);
}

// Detail, Button and Rangebutton share their attributes up to the range.
template <class Element>
bool readPlacedImage(Element& element, const Attributes& attributes, const std::string& dir,
                     const char* kind) {
    if (!loadElementImage(attributes, dir, kind, element.image, element.img, element.width,
                          element.height)) {
        return false;
    }
    if (!readText(attributes, "name", element.name)) return false;
    if (!readPosition(attributes, element.x, element.y)) return false;
    readSize(attributes, element.width, element.height);
    readNameLists(attributes, element.targets, element.ignores);
    return true;
}

}  // namespace

Detail::Detail(const Attributes& attributes, const std::string& dir) {
    if (!readPlacedImage(*this, attributes, dir, "Detail")) return;
    success = scaleToSize(img, width, height, image);
}

bool Detail::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

Button::Button(const Attributes& attributes, const std::string& dir) {
    if (!readPlacedImage(*this, attributes, dir, "Button")) return;
    success = scaleToSize(img, width, height, image);
}

bool Button::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

Rangebutton::Rangebutton(const Attributes& attributes, const std::string& dir) {
    if (!readPlacedImage(*this, attributes, dir, "Rangebutton")) return;
    _from = floatAttribute(attributes, "from");
    to = floatAttribute(attributes, "to");
    success = scaleToSize(img, width, height, image);
}

bool Rangebutton::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

Stick::Stick(const Attributes& attributes, const std::string& dir) {
    if (!loadElementImage(attributes, dir, "Stick", image, img, width, height)) return;
    if (!readText(attributes, "xname", xname) || !readText(attributes, "yname", yname)) return;
    if (!readPosition(attributes, x, y)) return;
    readSize(attributes, width, height);
    if (!readInt(attributes, "xrange", xrange) || !readInt(attributes, "yrange", yrange)) return;
    readNameLists(attributes, targets, ignores);
    xreverse = readTrueValue(attributes, "xreverse");
    yreverse = readTrueValue(attributes, "yreverse");
    success = scaleToSize(img, width, height, image);
}

bool Stick::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

Analog::Analog(const Attributes& attributes, const std::string& dir) {
    if (!loadElementImage(attributes, dir, "Analog", image, img, width, height)) return;
    if (!readText(attributes, "name", name)) return;
    if (!readPosition(attributes, x, y)) return;
    readSize(attributes, width, height);
    if (!readText(attributes, "direction", direction) || !isDirection(direction)) return;
    reverse = readTrueValue(attributes, "reverse");
    readNameLists(attributes, targets, ignores);
    success = scaleToSize(img, width, height, image);
}

bool Analog::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

}  // namespace ostrel::skin
