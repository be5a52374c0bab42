#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

// One QApplication for the whole test program, as the program has one, and
// text rendering up before any skin loads, because counters open fonts.
namespace {

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        TTF_Quit();
    }

private:
    int argc_ = 1;
    char name_[16] = "launcher_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
