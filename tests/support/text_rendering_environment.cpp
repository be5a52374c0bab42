#include <SDL_ttf.h>
#include <gtest/gtest.h>

// Text rendering up for the whole test program, as the program has it up
// before it loads skins: counters, the overlay and the menu open fonts.
namespace {

class TextRendering final : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

[[maybe_unused]] ::testing::Environment* const text_rendering =
    ::testing::AddGlobalTestEnvironment(new TextRendering);

}  // namespace
