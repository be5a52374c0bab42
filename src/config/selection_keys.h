#pragma once

// The launcher's last selection, saved in the settings file at Go. All but
// the counters box are text with no row in the settings table, as nothing
// but the launcher reads them and none has a default or a range.
namespace ostrel::config::selection_key {

inline constexpr char TYPE[] = "type";                          // the controller's label
inline constexpr char PORT[] = "port";                          // the adapter's stable name
inline constexpr char SKIN[] = "skin";                          // the skin's name
inline constexpr char SKIN_DIR[] = "skin_dir";                  // the skin's folder
inline constexpr char BACKGROUND[] = "background";              // the background's name
inline constexpr char BACKGROUND_IMAGE[] = "background_image";  // its image, in the skin
// The "Show counters:" box: a switch of the settings table, which gives its
// default and range and fills the display's field.
inline constexpr char SHOW_COUNTERS[] = "show_counters";

}  // namespace ostrel::config::selection_key
