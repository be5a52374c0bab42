#pragma once

// Where users find the project and where they report problems. Shown in the
// About box; kept here so that a change of address touches one place.
namespace ostrel::launcher {

inline constexpr const char* PROJECT_DESCRIPTION =
    "Shows a game controller's live state from its adapter.";
inline constexpr const char* PROJECT_WEB_PAGE = "https://ostrel.example.org";
inline constexpr const char* SUPPORT_EMAIL = "support@ostrel.example.org";

}  // namespace ostrel::launcher
