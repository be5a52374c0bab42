/*
 * Builds a skin's image elements from their attributes. Each constructor loads the image first,
 * reads its attributes next and scales last, when the final size is known. `success` is assigned
 * only from that scaling step, so a constructor that returns early never sets it. The same
 * ImageBudget is passed through loading and scaling, so elements built with one budget draw on the
 * same allowance, and the reason for leaving an element out goes to its ElementReport.
 */
#include <algorithm>
#include <string_view>
#include <utility>

#include "attributes.h"
#include "diagnostics.h"
#include "elements.h"
#include "grammar.h"
#include "image_loader.h"

// The constructors of the image elements read their attributes in the
// document's fixed order and stop at the first required one that fails.
namespace ostrel::skin {

namespace {

constexpr const char* IMAGE_UNUSABLE = "its image is missing or cannot be loaded";

// The image attribute, the file's existence and the loaded image with its own
// size; `kind` names the element in the not-found warning.
bool loadElementImage(ImageElement& element, const Attributes& attributes, const std::string& dir,
                      const char* kind, ImageBudget& images, const ElementReport& report) {
    const std::string* text = findAttribute(attributes, "image");
    if (!text) {
        report.leaveOut("no image attribute");
        return false;
    }
    // The resolved path is stored in the element because scaleToSize needs it again to name the
    // file in warnings.
    element.image = imagePath(*text, dir);
    if (!imageFileExists(element.image)) {
        // Two reports on purpose: the warning names the file, leaveOut gives the reason the
        // element is dropped. Further down only leaveOut is called, because loadImage has already
        // warned about the file.
        report.warn(std::string("Warning - ") + kind + " image not found: " + element.image);
        report.leaveOut(IMAGE_UNUSABLE);
        return false;
    }
    element.img = loadImage(element.image, images, report);
    if (!element.img) {
        report.leaveOut(IMAGE_UNUSABLE);
        return false;
    }
    // The loaded size becomes the default that readSize falls back on, so this has to run before
    // readSize.
    element.width = element.img->w;
    element.height = element.img->h;
    return true;
}

// An absent or non-integer width or height keeps the loaded image's size.
void readSize(const Attributes& attributes, ImageElement& element, const ElementReport& report) {
    // Each side is replaced on its own and the proportions are not kept: a 64x32 image with only
    // width="128" is drawn at 128x32.
    element.width = optionalInt(attributes, "width", report).value_or(element.width);
    element.height = optionalInt(attributes, "height", report).value_or(element.height);
}

// A list whose attribute is absent is left as it was. A present but empty text is different:
// splitNameList makes it a list holding one empty name.
void readNameLists(const Attributes& attributes, ImageElement& element) {
    if (const std::string* text = findAttribute(attributes, "target")) {
        element.targets = splitNameList(*text);
    }
    if (const std::string* text = findAttribute(attributes, "ignore")) {
        element.ignores = splitNameList(*text);
    }
}

// An absent attribute and an unrecognised word both give false, without any report.
bool readTrueValue(const Attributes& attributes, const std::string& key) {
    const std::string* text = findAttribute(attributes, key);
    return text && isTrueValue(*text);
}

bool requireDirection(const Attributes& attributes, RevealDirection& direction,
                      const ElementReport& report) {
    static constexpr std::pair<std::string_view, RevealDirection> DIRECTIONS[] = {
        {"left", RevealDirection::left},
        {"right", RevealDirection::right},
        {"up", RevealDirection::up},
        {"down", RevealDirection::down},
    };
    std::string text;
    if (!requireText(attributes, "direction", text, report)) return false;
    for (const auto& [name, value] : DIRECTIONS) {
        // The match is exact and case-sensitive, so "Left" or " left" falls through to the report
        // below. `direction` is written only on a match.
        if (text != name) continue;
        direction = value;
        return true;
    }
    report.leaveOut("direction=\"" + text + "\" is none of left, right, up, down");
    return false;
}

// The last step of every image element: the image at its drawing size.
bool scaleToSize(ImageElement& element, ImageBudget& images, const ElementReport& report) {
    // scaleImage takes ownership, so the element holds no image after a failure. It also charges
    // the kept-pixel budget even when the size does not change, so call this once per element.
    element.img = scaleImage(std::move(element.img), element.width, element.height, element.image,
                             images, report);
    if (element.img) return true;
    report.leaveOut(IMAGE_UNUSABLE);
    return false;
}

// Detail, Button and Rangebutton share their attributes up to the range.
template <class Element>
bool readPlacedImage(Element& element, const Attributes& attributes, const std::string& dir,
                     const char* kind, ImageBudget& images, const ElementReport& report) {
    // The order decides which problem is reported when several attributes are bad, since the first
    // failure returns. The helpers called here do the reporting, so the callers just return.
    if (!loadElementImage(element, attributes, dir, kind, images, report)) return false;
    if (!requireText(attributes, "name", element.name, report)) return false;
    if (!requirePosition(attributes, element.x, element.y, report)) return false;
    readSize(attributes, element, report);
    readNameLists(attributes, element);
    return true;
}

}  // namespace

// The target list goes first and the ignore list second; swapping the two would still compile if
// both have the same type.
bool ImageElement::enabled(const std::string& background_name) const {
    return enabledOn(targets, ignores, background_name);
}

Detail::Detail(const Attributes& attributes, const std::string& dir, ImageBudget& images,
               const ElementReport& report) {
    if (!readPlacedImage(*this, attributes, dir, "Detail", images, report)) return;
    success = scaleToSize(*this, images, report);
}

Button::Button(const Attributes& attributes, const std::string& dir, ImageBudget& images,
               const ElementReport& report) {
    if (!readPlacedImage(*this, attributes, dir, "Button", images, report)) return;
    success = scaleToSize(*this, images, report);
}

Rangebutton::Rangebutton(const Attributes& attributes, const std::string& dir, ImageBudget& images,
                         const ElementReport& report) {
    if (!readPlacedImage(*this, attributes, dir, "Rangebutton", images, report)) return;
    // Neither bound can make the constructor return early, unlike the name and position read
    // before them.
    from = optionalFloat(attributes, "from", report);
    to = optionalFloat(attributes, "to", report);
    success = scaleToSize(*this, images, report);
}

// Does not use readPlacedImage because a stick has two names, one for each axis, in place of the
// single "name".
Stick::Stick(const Attributes& attributes, const std::string& dir, ImageBudget& images,
             const ElementReport& report) {
    if (!loadElementImage(*this, attributes, dir, "Stick", images, report)) return;
    if (!requireText(attributes, "xname", xname, report)) return;
    if (!requireText(attributes, "yname", yname, report)) return;
    if (!requirePosition(attributes, x, y, report)) return;
    readSize(attributes, *this, report);
    // The ranges are required, so a stick without one is dropped before any scaling work is done
    // or kept pixels are charged.
    if (!requireCoordinate(attributes, "xrange", xrange, report)) return;
    if (!requireCoordinate(attributes, "yrange", yrange, report)) return;
    readNameLists(attributes, *this);
    xreverse = readTrueValue(attributes, "xreverse");
    yreverse = readTrueValue(attributes, "yreverse");
    success = scaleToSize(*this, images, report);
}

Analog::Analog(const Attributes& attributes, const std::string& dir, ImageBudget& images,
               const ElementReport& report) {
    if (!loadElementImage(*this, attributes, dir, "Analog", images, report)) return;
    if (!requireText(attributes, "name", name, report)) return;
    if (!requirePosition(attributes, x, y, report)) return;
    readSize(attributes, *this, report);
    // Required, whereas "reverse" below falls back to false when it is absent.
    if (!requireDirection(attributes, direction, report)) return;
    reverse = readTrueValue(attributes, "reverse");
    readNameLists(attributes, *this);
    success = scaleToSize(*this, images, report);
}

}  // namespace ostrel::skin
