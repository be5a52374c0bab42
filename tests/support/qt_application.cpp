#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

// One application object for the whole test program, as the program keeps
// one from the launcher through the display: widgets need it, and Qt cannot
// register an open serial port's notifier without one. A QApplication
// serves the tests that need only the core of it too.
namespace {

class QtApplication final : public ::testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "ostrel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const qt_application =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
