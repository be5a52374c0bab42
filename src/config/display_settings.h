#pragma once

namespace ostrel::config {

// What the display phase takes from the settings. Each field is named by its
// setting's descriptor in the settings table, which holds its default, its
// range and its key; nothing else maps keys to these fields.
struct DisplaySettings {
    DisplaySettings();  // every field at its setting's default

    bool n64_dz_en = false;
    int n64_dz = 0;
    bool gc_dz_en = false;
    int gc_dz = 0;
    bool gc_c_dz_en = false;
    int gc_c_dz = 0;
    bool show_menu = false;      // the overlay is allowed at all
    int menu_font_size = 0;      // points
    bool show_counters = false;  // the launcher's "Show counters:" box at Go
    int display_delay_ms = 0;    // how long received bytes are held before use

    bool operator==(const DisplaySettings&) const = default;
};

}  // namespace ostrel::config
