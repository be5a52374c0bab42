#include <SDL_ttf.h>
#include <gtest/gtest.h>

// Counters open fonts while skins load, so text rendering is up for every test,
// as the program has it up before it discovers skins.
namespace {

class TextRendering final : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

[[maybe_unused]] ::testing::Environment* const text_rendering =
    ::testing::AddGlobalTestEnvironment(new TextRendering);

}  // namespace
