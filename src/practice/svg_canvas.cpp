/*
 * Builds an SVG picture as one growing string. The drawing calls format their numbers and colours
 * and append finished elements to body_, and document wraps these in the XML header and the root
 * element. Elements added later are painted over earlier ones, so the order of the calls decides
 * what stays visible. Free text goes through xmlEscaped, while roles are written as they are.
 */
#include "svg_canvas.h"

#include <cstdio>

namespace ostrel::practice {

namespace {

// Two decimals: a hundredth of a pixel is finer than any zoom shows.
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    // Trailing zeros are dropped: 12.50 becomes 12.5. The loop stops at the decimal point, which
    // then goes too, so 100.00 becomes 100 and not 1.
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

std::string colourText(Colour colour) {
    // Room for #, six hex digits and the closing null, which holds while channels stay within 0 to
    // 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// The value is not escaped here, so it must hold no quote, & or <.
std::string attribute(std::string_view name, const std::string& value) {
    return " " + std::string(name) + "=\"" + value + "\"";
}

const char* anchorName(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::start:
            return "start";
        case TextAnchor::middle:
            return "middle";
        case TextAnchor::end:
            return "end";
    }
    return "start";
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
    std::string out;
    // Each character is looked at once, so the & of a replacement is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void SvgCanvas::box(double x, double y, double width, double height, Colour colour,
                    std::string_view role, std::string_view title) {
    body_ += "<rect" + attribute("class", std::string(role)) + attribute("x", coordinate(x)) +
             attribute("y", coordinate(y)) + attribute("width", coordinate(width)) +
             attribute("height", coordinate(height)) + attribute("fill", colourText(colour));
    // Without a title the rect closes itself; with one it holds a title element, which browsers
    // show as a tooltip.
    if (title.empty()) {
        body_ += "/>\n";
        return;
    }
    body_ += "><title>" + xmlEscaped(title) + "</title></rect>\n";
}

void SvgCanvas::verticalLine(double x, double top, double bottom, Colour colour,
                             std::string_view role) {
    // A stroke one pixel wide is centred on its coordinate, so the added half puts it onto whole
    // pixels: x 100 gives 100.5 and covers 100 to 101.
    const std::string at = coordinate(x + 0.5);
    body_ += "<line" + attribute("class", std::string(role)) + attribute("x1", at) +
             attribute("y1", coordinate(top)) + attribute("x2", at) +
             attribute("y2", coordinate(bottom)) + attribute("stroke", colourText(colour)) + "/>\n";
}

void SvgCanvas::horizontalLine(double left, double right, double y, Colour colour,
                               std::string_view role) {
    const std::string at = coordinate(y + 0.5);
    body_ += "<line" + attribute("class", std::string(role)) + attribute("x1", coordinate(left)) +
             attribute("y1", at) + attribute("x2", coordinate(right)) + attribute("y2", at) +
             attribute("stroke", colourText(colour)) + "/>\n";
}

void SvgCanvas::curve(std::span<const Point> points, Colour colour, std::string_view role) {
    if (points.empty()) return;
    std::string list;
    for (const Point& point : points) {
        if (!list.empty()) list += ' ';
        list += coordinate(point.x) + "," + coordinate(point.y);
    }
    // A polyline is filled black by default, which would hide what lies beneath the curve.
    body_ += "<polyline" + attribute("class", std::string(role)) + attribute("points", list) +
             attribute("fill", "none") + attribute("stroke", colourText(colour)) + "/>\n";
}

void SvgCanvas::mark(double x, double y, Colour colour) {
    // A triangle pointing down with its tip at x, y: for 10, 20 it runs from 7,16 to 13,16 and
    // down to 10,20.
    body_ += "<path" + attribute("class", "short-mark") +
             attribute("d", "M" + coordinate(x - 3) + "," + coordinate(y - 4) + "h6l-3,4z") +
             attribute("fill", colourText(colour)) + "/>\n";
}

void SvgCanvas::text(double x, double baseline_y, std::string_view text, Colour colour,
                     TextAnchor anchor) {
    body_ += "<text" + attribute("x", coordinate(x)) + attribute("y", coordinate(baseline_y)) +
             attribute("fill", colourText(colour)) + attribute("text-anchor", anchorName(anchor)) +
             ">" + xmlEscaped(text) + "</text>\n";
}

std::string SvgCanvas::document() const {
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    // The viewBox equals the size in pixels, so one unit of the drawing calls is one pixel at
    // normal zoom.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"11\">\n" + body_ +
           "</svg>\n";
}

}  // namespace ostrel::practice
