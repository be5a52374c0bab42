#include "display_fixtures.h"

// Skins open counter fonts and the display opens its own: text rendering
// is started once for the whole test binary, as the program does at start.
namespace {
[[maybe_unused]] ::testing::Environment* const text_rendering =
    ::testing::AddGlobalTestEnvironment(new ostrel::display::fixtures::TextRenderingEnvironment);
}
