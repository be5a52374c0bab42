#include "frame_message.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <string_view>

#include "common/json_text.h"

namespace ostrel::serve {

namespace {

const char* kindName(display::ItemKind kind) {
    switch (kind) {
        case display::ItemKind::background:
            return "background";
        case display::ItemKind::analog:
            return "analog";
        case display::ItemKind::button:
            return "button";
        case display::ItemKind::rangebutton:
            return "rangebutton";
        case display::ItemKind::stick:
            return "stick";
        case display::ItemKind::detail:
            return "detail";
        case display::ItemKind::counter:
            return "counter";
        case display::ItemKind::text:
            return "text";
        case display::ItemKind::line:
            return "line";
    }
    return "detail";
}

void appendColour(std::string& out, const skin::Colour& colour) {
    char text[10];
    std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", colour.r, colour.g, colour.b);
    out += text;
}

void appendRect(std::string& out, const SDL_Rect& rect) {
    out += '[' + std::to_string(rect.x) + ',' + std::to_string(rect.y) + ',' +
           std::to_string(rect.w) + ',' + std::to_string(rect.h) + ']';
}

void appendCounterFields(std::string& out, const display::DisplayItem& item) {
    const skin::Counter& counter = *item.counter;
    out += ",\"text\":";
    common::appendJsonString(out, item.text);
    out += ",\"font\":";
    common::appendJsonString(out, counter.font);
    out += ",\"size\":" + std::to_string(counter.size) + ",\"color\":";
    appendColour(out, counter.color);
    const int ascent = counter.render_font ? TTF_FontAscent(counter.render_font.get()) : 0;
    out += ",\"ascent\":" + std::to_string(ascent);
}

void appendTextFields(std::string& out, const display::DisplayItem& item) {
    const skin::TextStyle& style = *item.style;
    out += ",\"text\":";
    common::appendJsonString(out, item.text);
    out += ",\"font\":";
    common::appendJsonString(out, style.font);
    out += ",\"size\":" + std::to_string(style.size) + ",\"color\":";
    appendColour(out, style.color);
    const int ascent = style.render_font ? TTF_FontAscent(style.render_font.get()) : 0;
    out += ",\"ascent\":" + std::to_string(ascent);
    out += item.align == display::TextAlign::right ? ",\"align\":\"right\"" : ",\"align\":\"left\"";
}

// Two decimal places at most, trailing zeros dropped: "12", "12.5", "12.25".
void appendDecimal(std::string& out, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string_view shown(text);
    while (shown.ends_with('0')) shown.remove_suffix(1);
    if (shown.ends_with('.')) shown.remove_suffix(1);
    if (shown == "-0") shown = "0";
    out += shown;
}

void appendLineFields(std::string& out, const display::DisplayItem& item) {
    out += ",\"color\":";
    appendColour(out, item.color);
    out += ",\"width\":";
    appendDecimal(out, item.width);
    out += ",\"points\":[";
    for (std::size_t i = 0; i < item.points.size(); ++i) {
        if (i > 0) out += ',';
        appendDecimal(out, item.points[i].x);
        out += ',';
        appendDecimal(out, item.points[i].y);
    }
    out += "],\"alphas\":[";
    for (std::size_t i = 0; i < item.alphas.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(item.alphas[i]);
    }
    out += ']';
}

void appendImageField(std::string& out, const display::DisplayItem& item, const SkinFiles& files) {
    const std::string* url = item.image ? files.urlFor(*item.image) : nullptr;
    out += ",\"image\":";
    if (url) {
        common::appendJsonString(out, *url);
    } else {
        out += "null";
    }
}

void appendItem(std::string& out, const display::DisplayItem& item, const SkinFiles& files) {
    out += "{\"kind\":\"";
    out += kindName(item.kind);
    out += "\",\"name\":";
    common::appendJsonString(out, item.name ? *item.name : std::string());
    if (item.counter) {
        appendCounterFields(out, item);
    } else if (item.style) {
        appendTextFields(out, item);
    } else if (item.kind == display::ItemKind::line) {
        appendLineFields(out, item);
    } else {
        appendImageField(out, item, files);
    }
    out += ",\"place\":";
    appendRect(out, item.place);
    out += ",\"clip\":";
    appendRect(out, item.clip);
    out += item.visible ? ",\"visible\":true}" : ",\"visible\":false}";
}

}  // namespace

void writeFrameMessage(const display::DisplayList& list, const SkinFiles& files, std::string& out) {
    out.clear();
    out += "{\"type\":\"frame\",\"skin\":" + std::to_string(files.revision()) +
           ",\"width\":" + std::to_string(list.width) +
           ",\"height\":" + std::to_string(list.height) + ",\"color\":";
    appendColour(out, list.color);
    out += ",\"items\":[";
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (i > 0) out += ',';
        appendItem(out, list.items[i], files);
    }
    out += "]}";
}

}  // namespace ostrel::serve
